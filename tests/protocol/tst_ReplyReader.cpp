// The reply reader reads a text as the envelope codec's decoding with Qt's JSON parser
// does: whether it is a document, its top-level member count, its action, and each
// member of "Data" the handler asks for. The cases are the servers' own replies and the
// texts where a streaming parser and Qt's could part: repeated names, odd roots,
// encodings, numbers, zero bytes, nesting; and the three kinds of text that Qt takes and
// the reader refuses.

#include "protocol/EnvelopeCodec.h"
#include "protocol/JsonInteger.h"
#include "protocol/ReplyReader.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QtTest>

class TestReplyReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAsQtReads_data();
    void readsAsQtReads();
    void refusesWhatOnlyQtTakes_data();
    void refusesWhatOnlyQtTakes();
    void readerIsReusedAcrossTexts();

private:
    // What a reading yields, written out so that a mismatch shows where it lies.
    static QStringList QtReading(const QByteArray &text);
    static QStringList ReaderReading(ReplyReader &reader, const QByteArray &text);
};

namespace {

const char *const kKeys[] = {"State", "Result", "OccupiedIp", "OccupiedCpuName", "RemainTime", "HostName",
                             "Mac", "Csid", "CpuName", "Ip", "Action", "Data", "a"};

QByteArray Nested(int depth)
{
    return "{\"Action\":2,\"Data\":{\"State\":1,\"x\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}}";
}

} // namespace

QStringList TestReplyReader::QtReading(const QByteArray &text)
{
    const EnvelopeCodec::Decoded decoded = EnvelopeCodec::DecodePlain(text);
    if (!decoded.parsed)
        return {QStringLiteral("no document")};
    const QJsonObject &members = decoded.data;
    QStringList out{QStringLiteral("members %1 action %2").arg(decoded.memberCount).arg(decoded.action)};
    for (const char *key : kKeys) {
        const QJsonValue value = members.value(QLatin1String(key));
        out << QStringLiteral("%1: has %2 text [%3] integer %4 success %5 fail %6")
                   .arg(QLatin1String(key))
                   .arg(!value.isUndefined())
                   .arg(value.toString())
                   .arg(JsonIntegerOrZero(value))
                   .arg(value.isString() && value.toString() == QLatin1String("Success"))
                   .arg(value.isString() && value.toString() == QLatin1String("Fail"));
    }
    return out;
}

QStringList TestReplyReader::ReaderReading(ReplyReader &reader, const QByteArray &text)
{
    if (!reader.Read(text))
        return {QStringLiteral("no document")};
    QStringList out{QStringLiteral("members %1 action %2").arg(reader.MemberCount()).arg(reader.Action())};
    for (const char *key : kKeys) {
        const QLatin1String name(key);
        out << QStringLiteral("%1: has %2 text [%3] integer %4 success %5 fail %6")
                   .arg(name)
                   .arg(reader.Has(name))
                   .arg(reader.Text(name))
                   .arg(reader.IntegerOrZero(name))
                   .arg(reader.TextIs(name, QLatin1String("Success")))
                   .arg(reader.TextIs(name, QLatin1String("Fail")));
    }
    return out;
}

void TestReplyReader::readsAsQtReads_data()
{
    QTest::addColumn<QByteArray>("text");
    // Empty, or a text that Qt reads as it reads this one: Qt 5.15's parser leaks the
    // earlier value of a name given twice when that value is an object, so those rows
    // ask Qt about the text with only the value it keeps. The reader must not leak.
    QTest::addColumn<QByteArray>("readByQtAs");
    // The servers' replies, indented as they send them.
    QTest::newRow("state: held by another computer")
        << QByteArray("{\n    \"Action\": 2,\n    \"Data\": {\n        \"OccupiedCpuName\": \"PC-7\",\n"
                      "        \"OccupiedIp\": \"10.0.0.9\",\n        \"RemainTime\": \"80\",\n        \"State\": 1\n    }\n}\n") << QByteArray();
    QTest::newRow("state: free") << QByteArray("{\"Action\": 2, \"Data\": {\"State\": 0}}") << QByteArray();
    QTest::newRow("login refused") << QByteArray("{\"Action\": 1, \"Data\": {\"Result\": \"Fail\"}}") << QByteArray();
    QTest::newRow("release done") << QByteArray("{\"Action\": 4, \"Data\": {\"Result\": \"Success\"}}") << QByteArray();
    QTest::newRow("result of another kind") << QByteArray("{\"Action\": 4, \"Data\": {\"Result\": [\"Success\"]}}") << QByteArray();
    QTest::newRow("search") << QByteArray("{\"Action\":0,\"Data\":{\"HostName\":\"Printer\",\"Mac\":\"aa:bb\",\"Csid\":\"7\"}}") << QByteArray();
    QTest::newRow("force disconnect notice")
        << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":\"\xe5\x8a\x9e\xe5\x85\xac\",\"Ip\":\"10.0.0.3\"}}") << QByteArray();
    // Names given twice: the last value counts, and the count is of distinct names.
    QTest::newRow("member of Data twice") << QByteArray("{\"Action\":2,\"Data\":{\"State\":0,\"State\":1,\"State\":2}}") << QByteArray();
    QTest::newRow("Data twice") << QByteArray("{\"Action\":2,\"Data\":{\"State\":1,\"Ip\":\"x\"},\"Data\":{\"State\":2}}")
                                 << QByteArray("{\"Action\":2,\"Data\":{\"State\":2}}");
    QTest::newRow("Data twice, the last no object") << QByteArray("{\"Action\":2,\"Data\":{\"State\":1},\"Data\":7}")
                                                     << QByteArray("{\"Action\":2,\"Data\":7}");
    QTest::newRow("Action twice") << QByteArray("{\"Action\":2,\"Data\":{},\"Action\":\"3\"}") << QByteArray();
    QTest::newRow("top-level names twice") << QByteArray("{\"a\":1,\"Action\":2,\"a\":2,\"Data\":{\"a\":\"t\"},\"a\":3}") << QByteArray();
    // Actions and members of other types.
    QTest::newRow("action a fraction") << QByteArray("{\"Action\":2.5,\"Data\":{\"State\":1.0}}") << QByteArray();
    QTest::newRow("action a string") << QByteArray("{\"Action\":\"2\",\"Data\":{\"State\":\"1\"}}") << QByteArray();
    QTest::newRow("action out of int range") << QByteArray("{\"Action\":4294967298,\"Data\":{\"State\":-2147483649}}") << QByteArray();
    QTest::newRow("numbers at the edges") << QByteArray("{\"Action\":-0,\"Data\":{\"State\":2.0000000000000001,\"a\":1e2}}") << QByteArray();
    QTest::newRow("numbers beyond a double") << QByteArray("{\"Action\":2,\"Data\":{\"State\":1e999}}") << QByteArray();
    QTest::newRow("numbers below a double") << QByteArray("{\"Action\":2,\"Data\":{\"State\":2.4e-324}}") << QByteArray();
    QTest::newRow("smallest double") << QByteArray("{\"Action\":2,\"Data\":{\"State\":4.9e-324,\"a\":-1e-400}}") << QByteArray();
    QTest::newRow("zero with a huge negative exponent") << QByteArray("{\"Action\":2,\"Data\":{\"State\":0e-99999}}") << QByteArray();
    QTest::newRow("long fraction of a whole number") << QByteArray("{\"Action\":3.0000000000000001,\"Data\":{\"State\":1.00000000000000000001e0}}") << QByteArray();
    QTest::newRow("without Data") << QByteArray("{\"Action\":2,\"State\":1}") << QByteArray();
    QTest::newRow("without Action") << QByteArray("{\"Data\":{\"State\":1,\"Result\":\"Success\"}}") << QByteArray();
    QTest::newRow("Data no object") << QByteArray("{\"Action\":2,\"Data\":[{\"State\":1}]}") << QByteArray();
    QTest::newRow("members of other kinds")
        << QByteArray("{\"Action\":2,\"Data\":{\"State\":null,\"Result\":true,\"Ip\":{\"State\":1},\"Mac\":[\"a\"]}}") << QByteArray();
    QTest::newRow("nested Data inside Data") << QByteArray("{\"Action\":2,\"Data\":{\"Data\":{\"State\":1},\"State\":2}}") << QByteArray();
    // Roots.
    QTest::newRow("root an array") << QByteArray("[{\"Action\":2,\"Data\":{\"State\":1}}]") << QByteArray();
    QTest::newRow("root a number") << QByteArray("2") << QByteArray();
    QTest::newRow("root a string") << QByteArray("\"Data\"") << QByteArray();
    QTest::newRow("root null") << QByteArray("null") << QByteArray();
    QTest::newRow("root true") << QByteArray(" true ") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("only spaces") << QByteArray(" \n\t\r") << QByteArray();
    QTest::newRow("text after the document") << QByteArray("{\"Action\":2,\"Data\":{}} x") << QByteArray();
    QTest::newRow("second document") << QByteArray("{\"Action\":2,\"Data\":{}}{}") << QByteArray();
    QTest::newRow("cut short") << QByteArray("{\"Action\":2,\"Data\":{\"State\":1}") << QByteArray();
    // Encodings and bytes.
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"Action\":2,\"Data\":{\"State\":1}}") << QByteArray();
    QTest::newRow("invalid UTF-8") << QByteArray("{\"Action\":2,\"Data\":{\"CpuName\":\"\xff\"}}") << QByteArray();
    // Raw control characters inside strings, as a server's name with a tab may hold them.
    QTest::newRow("raw tab and newline in a string")
        << QByteArray("{\"Action\":0,\"Data\":{\"HostName\":\"PS\tFront\nDesk\",\"Mac\":\"aa\"}}") << QByteArray();
    QTest::newRow("raw control character in a string")
        << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":\"a\x01" "b\x1f\",\"Ip\":\"1\"}}") << QByteArray();
    QTest::newRow("zero byte inside a string") << QByteArray("{\"Action\":2,\"Data\":{\"Ip\":\"1\0002\"}}", 32) << QByteArray();
    QTest::newRow("control character after an escaped quote")
        << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":\"a\\\"\tb\\\\\",\"Ip\":\"\x02\"}}") << QByteArray();
    QTest::newRow("control character in a name") << QByteArray("{\"Action\":2,\"Data\":{\"St\tate\":1,\"State\":2}}") << QByteArray();
    QTest::newRow("control character outside strings") << QByteArray("{\"Action\":2,\x01\"Data\":{}}") << QByteArray();
    // Surrogate escapes: a pair is its character, a lone low one stays that one UTF-16 unit.
    QTest::newRow("surrogate pair escape") << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":\"\\ud83d\\ude00\",\"Ip\":\"1\"}}") << QByteArray();
    QTest::newRow("lone low surrogate escape")
        << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":\"a\\udc00b\\udfff\",\"Ip\":\"\\udc01\"}}") << QByteArray();
    QTest::newRow("escaped zero") << QByteArray("{\"Action\":2,\"Data\":{\"RemainTime\":\"1\\u00002\"}}") << QByteArray();
    QTest::newRow("zero byte after the document") << QByteArray("{\"Action\":2,\"Data\":{\"State\":1}}\0", 32) << QByteArray();
    QTest::newRow("zero byte between members") << QByteArray("{\"Action\":2,\0\"Data\":{}}", 23) << QByteArray();
    // Nesting up to Qt's limit and beyond it (the text's depth is the count plus two).
    QTest::newRow("nested 1022 deep") << Nested(1022) << QByteArray();
    QTest::newRow("nested 1023 deep") << Nested(1023) << QByteArray();
    QTest::newRow("nested 2000 deep") << Nested(2000) << QByteArray();
}

void TestReplyReader::readsAsQtReads()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, readByQtAs);
    ReplyReader reader;
    QCOMPARE(ReaderReading(reader, text), QtReading(readByQtAs.isEmpty() ? text : readByQtAs));
}

// A high surrogate escape without its low one ("\\ud800" alone, before another escape or
// before a low one's text reversed), and a zero written with an exponent beyond a double's:
// Qt takes them, the reader refuses them (no server sends them).
void TestReplyReader::refusesWhatOnlyQtTakes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("lone high surrogate escape") << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":\"\\ud800\",\"Ip\":\"1\"}}");
    QTest::newRow("high surrogate before another escape")
        << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":\"\\ud800\\u0041\",\"Ip\":\"1\"}}");
    QTest::newRow("surrogate pair reversed") << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":\"\\ude00\\ud83d\",\"Ip\":\"1\"}}");
    QTest::newRow("zero with an exponent over 308") << QByteArray("{\"Action\":5,\"Data\":{\"CpuName\":0e400}}");
}

void TestReplyReader::refusesWhatOnlyQtTakes()
{
    QFETCH(QByteArray, text);
    QVERIFY(EnvelopeCodec::DecodePlain(text).parsed);
    ReplyReader reader;
    QVERIFY(!reader.Read(text));
    QCOMPARE(reader.MemberCount(), 0);
    QCOMPARE(reader.Action(), 0);
    QVERIFY(!reader.Has(QLatin1String("CpuName")));
}

void TestReplyReader::readerIsReusedAcrossTexts()
{
    // Nothing of one text is left in the reading of the next, read or refused.
    ReplyReader reader;
    const QByteArray texts[] = {
        "{\"Action\":2,\"Data\":{\"State\":1,\"OccupiedIp\":\"10.0.0.9\",\"RemainTime\":\"80\"}}",
        "\xef\xbb\xbf{\"Action\":1,\"Data\":{\"Result\":\"Success\"}}",
        "{\"Action\":2,\"Data\":{\"State\":0}}",
        "{\"Action\":2,\"Data\":{\"State\":1}",
        "{\"Action\":3}",
        "{\"Action\":5,\"Data\":{\"CpuName\":\"a\x01" "b\"}}",
        "{\"Action\":2,\"Data\":{\"State\":1,\"OccupiedIp\":\"10.0.0.9\",\"RemainTime\":\"79\"}}",
    };
    for (const QByteArray &text : texts) {
        ReplyReader fresh;
        QCOMPARE(ReaderReading(reader, text), ReaderReading(fresh, text));
    }
}

QTEST_GUILESS_MAIN(TestReplyReader)
#include "tst_ReplyReader.moc"
