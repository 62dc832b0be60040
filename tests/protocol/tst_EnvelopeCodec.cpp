// The datagram envelope: scrambling positions, the exact request text,
// lenient decoding and what a reply yields when it is malformed.

#include "protocol/EnvelopeCodec.h"
#include "zarn_build_config.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

class TestEnvelopeCodec : public QObject
{
    Q_OBJECT

private:
    const QByteArray key1 = "ABCDEF";
    const QByteArray key2 = "abcdefgh";
    // Members are initialised in the order they are declared, so both keys must stay above the
    // codec that is built from them.
    const EnvelopeCodec codec{key1, key2};

    // What a server would send: the given JSON text, scrambled and encoded.
    QByteArray Wrap(const QByteArray &json) const { return codec.ScrambleBytes(json).toBase64(); }

private Q_SLOTS:
    // Byte i is XORed with key 1 at i % 6 and key 2 at i % 8. For byte 8 that is index 2 ('C') and
    // index 0 ('a'); for byte 23 it is index 5 ('F') and index 7 ('h'). The pair of indexes
    // repeats every 24 bytes.
    void scrambleBytePositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<char>("key1Char");
        QTest::addColumn<char>("key2Char");
        QTest::newRow("byte 0: first of each key") << 0 << 'A' << 'a';
        QTest::newRow("byte 6: first of key 1, seventh of key 2") << 6 << 'A' << 'g';
        QTest::newRow("byte 8: third of key 1, first of key 2") << 8 << 'C' << 'a';
        QTest::newRow("byte 23: sixth of key 1, eighth of key 2") << 23 << 'F' << 'h';
    }
    void scrambleBytePositions()
    {
        QFETCH(int, position);
        QFETCH(char, key1Char);
        QFETCH(char, key2Char);
        // 32 bytes keep the highest tested position, 23, in range.
        const QByteArray input(32, char(0x5a));
        const QByteArray scrambled = codec.ScrambleBytes(input);
        QCOMPARE(scrambled.size(), input.size());
        QCOMPARE(scrambled.at(position), char(0x5a ^ key1Char ^ key2Char));
    }

    void defaultCodecUsesBuildKeys()
    {
        // XOR with zero leaves the key stream itself, and 48 bytes cover its 24-byte period twice.
        // The build keys must have at least 6 and 8 characters for the indexes below.
        const QByteArray zeros(48, '\0');
        const EnvelopeCodec buildCodec;
        const QByteArray k1(ZarnBuild::kScrambleKey1), k2(ZarnBuild::kScrambleKey2);
        const QByteArray scrambled = buildCodec.ScrambleBytes(zeros);
        for (int i = 0; i < zeros.size(); ++i)
            QCOMPARE(scrambled.at(i), char(k1.at(i % 6) ^ k2.at(i % 8)));
    }

    void scrambleRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        // The explicit length is needed: without it the byte array would end at the first zero
        // byte.
        QTest::newRow("zero bytes inside") << QByteArray("a\0b\0\0c", 6);
        QTest::newRow("utf-8") << QStringLiteral("打印机 Drucker").toUtf8();
        QByteArray all;
        // The cast to char wraps, so 1000 steps run through all 256 byte values more than three
        // times.
        for (int i = 0; i < 1000; ++i)
            all.append(char(i));
        QTest::newRow("every byte value, longer than both keys") << all;
    }
    void scrambleRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        // XOR with the same stream twice cancels out, which is why one function both scrambles and
        // unscrambles. It holds only because each call starts at key position 0 again.
        QCOMPARE(codec.ScrambleBytes(codec.ScrambleBytes(bytes)), bytes);
    }

    // The members are inserted out of order on purpose: QJsonObject keeps its keys sorted, so the
    // text does not depend on the order of insertion.
    void encodeWritesIndentedJsonInKeyOrder()
    {
        QJsonObject data;
        data.insert(QStringLiteral("UserTime"), QStringLiteral("500"));
        data.insert(QStringLiteral("Ip"), QStringLiteral("192.168.1.20"));
        data.insert(QStringLiteral("UserName"), QStringLiteral("admin"));
        data.insert(QStringLiteral("CpuName"), QStringLiteral("打印室"));
        data.insert(QStringLiteral("PassWord"), QStringLiteral("pw"));
        const QByteArray payload = codec.Encode(4, data);

        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"))
                    .match(QString::fromLatin1(payload)).hasMatch());
        // Together with the pattern above this requires the padding to be kept: a length that is
        // no multiple of 4 would mean it was stripped.
        QCOMPARE(payload.size() % 4, 0);
        const QByteArray expected = QStringLiteral(
            "{\n"
            "    \"Action\": 4,\n"
            "    \"Data\": {\n"
            "        \"CpuName\": \"打印室\",\n"
            "        \"Ip\": \"192.168.1.20\",\n"
            "        \"PassWord\": \"pw\",\n"
            "        \"UserName\": \"admin\",\n"
            "        \"UserTime\": \"500\"\n"
            "    }\n"
            "}\n").toUtf8();
        // Compared as bytes, so the four-space indent, the final newline and the unescaped UTF-8
        // text all count.
        QCOMPARE(codec.ScrambleBytes(QByteArray::fromBase64(payload)), expected);
    }

    void encodeDecodeRoundTrip()
    {
        QJsonObject data;
        data.insert(QStringLiteral("HostName"), QStringLiteral("PS-1"));
        data.insert(QStringLiteral("State"), 1);
        const EnvelopeCodec::Decoded decoded = codec.Decode(codec.Encode(3, data));
        QVERIFY(decoded.parsed);
        // Counts the members of the outer object, Action and Data, not those inside Data.
        QCOMPARE(decoded.memberCount, 2);
        QCOMPARE(decoded.action, 3);
        QCOMPARE(decoded.data, data);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("memberCount");
        QTest::addColumn<int>("action");
        QTest::addColumn<QJsonObject>("data");
        const QJsonObject result{{QStringLiteral("Result"), QStringLiteral("Success")}};
        QTest::newRow("compact, Data first") << Wrap(R"({"Data":{"Result":"Success"},"Action":2})")
                                             << 2 << 2 << result;
        QByteArray broken = Wrap(R"({"Action":2,"Data":{"Result":"Success"}})");
        // The later position is filled first, so that the insertion at 3 does not shift the one at
        // 8. Base64 decoding skips these characters, and the payload decodes as if they were not
        // there.
        broken.insert(8, "\r\n *%").insert(3, ' ').append('\n');
        QTest::newRow("characters outside the alphabet are skipped") << broken << 2 << 2 << result;
        QTest::newRow("Action as string") << Wrap(R"({"Action":"2","Data":{"Result":"Success"}})")
                                          << 2 << 0 << result;
        // A fraction is not cut down to 2: a number that is not whole reads as 0, like the string
        // in the row above.
        QTest::newRow("Action with fraction") << Wrap(R"({"Action":2.5,"Data":{}})") << 2 << 0 << QJsonObject();
        // 1e12 is beyond the 32-bit limit of 2147483647 and reads as 0 instead of wrapping to some
        // valid action.
        QTest::newRow("Action out of int range") << Wrap(R"({"Action":1e12,"Data":{}})") << 2 << 0 << QJsonObject();
        // Action alone is not enough: although 3 is a valid number, it is dropped when Data is
        // missing.
        QTest::newRow("no Data: action 0, empty data") << Wrap(R"({"Action":3,"State":0})") << 2 << 0 << QJsonObject();
        QTest::newRow("no Action: action 0, empty data") << Wrap(R"({"Data":{"Result":"Success"}})")
                                                         << 1 << 0 << QJsonObject();
        // Here Data exists but has the wrong type, so the action is kept and only the data comes
        // out empty.
        QTest::newRow("Data not an object") << Wrap(R"({"Action":5,"Data":[1,2]})") << 2 << 5 << QJsonObject();
        // Valid JSON counts as parsed even when it is not an object, so callers cannot take parsed
        // to mean that an action is there.
        QTest::newRow("top-level array") << Wrap("[1,2,3]") << 0 << 0 << QJsonObject();
    }
    void decode()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, memberCount);
        QFETCH(int, action);
        QFETCH(QJsonObject, data);
        const EnvelopeCodec::Decoded decoded = codec.Decode(payload);
        QVERIFY(decoded.parsed);
        QCOMPARE(decoded.memberCount, memberCount);
        QCOMPARE(decoded.action, action);
        QCOMPARE(decoded.data, data);
    }

    void decodeFailures_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QJsonObject data{{QStringLiteral("Result"), QStringLiteral("Success")}};
        QTest::newRow("other keys") << EnvelopeCodec("QWERTY", "zxcvbnm,").Encode(2, data);
        QTest::newRow("valid Base64, not JSON") << Wrap("not json at all");
        QTest::newRow("truncated JSON") << Wrap(R"({"Action":2,"Data":{)");
        // None of these characters is in the Base64 alphabet, so nothing is left after decoding
        // and the parser gets empty input, as in the next row.
        QTest::newRow("not Base64") << QByteArray("!!!***???");
        QTest::newRow("empty") << QByteArray();
    }
    void decodeFailures()
    {
        QFETCH(QByteArray, payload);
        const EnvelopeCodec::Decoded decoded = codec.Decode(payload);
        QVERIFY(!decoded.parsed);
        // A failed decode must look like no action at all, so that a caller reading the action
        // without checking parsed matches no request code.
        QCOMPARE(decoded.action, 0);
        QVERIFY(decoded.data.isEmpty());
        // The unscrambled bytes are kept for the parse-error log.
        QCOMPARE(decoded.plain, codec.ScrambleBytes(QByteArray::fromBase64(payload)));
    }
};

QTEST_GUILESS_MAIN(TestEnvelopeCodec)
#include "tst_EnvelopeCodec.moc"
