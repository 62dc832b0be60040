// Inputs of the receive-path fuzzer that once failed, and one of each kind of reply,
// fed through the same harness under the normal test run.

#include "devices/DeviceInfo.h"
#include "tests/fuzz/ReceivePathHarness.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestReceivePathInputs : public QObject
{
    Q_OBJECT

private slots:
    void corpusInputs_data();
    void corpusInputs();
    void stateReplyReachesTheRow();
};

void TestReceivePathInputs::corpusInputs_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(ZARN_FUZZ_CORPUS_DIR));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

// Each committed input runs to the end (sanitizer builds check the memory use).
void TestReceivePathInputs::corpusInputs()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    ReceivePathHarness harness;
    harness.Feed(file.readAll());
    // The added servers are still there, whatever the input did.
    QVERIFY(harness.Registry().find(QStringLiteral("127.0.0.2")));
}

// The harness really reaches the handler: a plain state reply turns the first added server free.
void TestReceivePathInputs::stateReplyReachesTheRow()
{
    ReceivePathHarness harness;
    harness.Feed(QByteArray(1, '\0') + R"({"Action": 3, "Data": {"State": 0}})");
    const DeviceInfo *info = harness.Registry().find(QStringLiteral("127.0.0.2"));
    QVERIFY(info);
    QCOMPARE(info->state, qint32(Free));
}

QTEST_MAIN(TestReceivePathInputs)
#include "tst_ReceivePathInputs.moc"
