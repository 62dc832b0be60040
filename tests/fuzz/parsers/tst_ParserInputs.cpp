// The committed inputs of the parser fuzzers, fed through the same harnesses under the normal
// test run (the sanitizer build checks their memory use).

#include "tests/fuzz/parsers/ParserHarness.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>

class TestParserInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QuietLog(); }
    void corpusInputs_data();
    void corpusInputs();
};

void TestParserInputs::corpusInputs_data()
{
    QTest::addColumn<QString>("harness");
    QTest::addColumn<QString>("path");
    for (const char *name : {"client-commands", "hub-lines", "channel-replies", "settings-file", "stored-passwords", "server-address"}) {
        const QDir corpus(QStringLiteral(ZARN_FUZZ_CORPUS_DIR "/") + QLatin1String(name));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), name);
        for (const QString &file : files)
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(name), file)))
                << QString::fromLatin1(name) << corpus.filePath(file);
    }
}

// Each input runs to the end; a broken property of a harness ends the test program.
void TestParserInputs::corpusInputs()
{
    QFETCH(QString, harness);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::map<QString, std::function<std::unique_ptr<ParserHarness>()>> makers {
        {QStringLiteral("client-commands"), &MakeClientCommandsHarness},
        {QStringLiteral("hub-lines"), &MakeHubLinesHarness},
        {QStringLiteral("channel-replies"), &MakeChannelRepliesHarness},
        {QStringLiteral("settings-file"), &MakeSettingsFileHarness},
        {QStringLiteral("stored-passwords"), &MakeStoredPasswordsHarness},
        {QStringLiteral("server-address"), &MakeServerAddressHarness},
    };
    makers.at(harness)()->Feed(file.readAll());
}

QTEST_GUILESS_MAIN(TestParserInputs)
#include "tst_ParserInputs.moc"
