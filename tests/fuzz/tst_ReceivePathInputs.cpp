// Inputs of the receive-path fuzzer that once failed, and one of each kind of reply,
// fed through the same harness under the normal test run.

#include "core/DeviceInfo.h"
#include "tests/fuzz/ReceivePathHarness.h"
#include "tests/support/LogRecorder.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QtTest>

namespace {

// What a user or the window would see of a record: its state, who holds it and for how
// long, what a search found, the attachment, the poll pause.
QStringList Visible(const DeviceInfo &info)
{
    return {QStringLiteral("state=%1").arg(info.state),
            QStringLiteral("device=") + info.device,
            QStringLiteral("mac=") + info.mac,
            QStringLiteral("csid=") + info.csid,
            QStringLiteral("holder=%1/%2").arg(info.occupiedIp, info.occupiedCpuName),
            QStringLiteral("remain=") + info.remainTime,
            QStringLiteral("unlimited=%1/%2").arg(int(info.selfUnlimited)).arg(int(info.otherUnlimited)),
            QStringLiteral("attached=%1").arg(int(info.attached)),
            QStringLiteral("pause=%1").arg(info.pollPause)};
}

using Snapshot = QMap<QString, QStringList>;

Snapshot Take(DeviceRegistry &registry)
{
    Snapshot snapshot;
    for (const auto &entry : registry)
        snapshot.insert(entry.first, Visible(entry.second));
    return snapshot;
}

// "<ip> <field>=<value>" for each field that differs from `before`, "<ip> new ..." for a
// record that was not there; then the calls to the window.
QStringList Changes(const Snapshot &before, ReceivePathHarness &harness)
{
    QStringList changes;
    const Snapshot after = Take(harness.Registry());
    for (auto it = after.begin(); it != after.end(); ++it) {
        const QStringList old = before.value(it.key());
        for (int i = 0; i < it.value().size(); ++i)
            if (old.value(i) != it.value().at(i))
                changes << (old.isEmpty() ? it.key() + QStringLiteral(" new ") : it.key() + QLatin1Char(' ')) + it.value().at(i);
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changes << it.key() + QStringLiteral(" gone");
    return changes + harness.Calls();
}

} // namespace

class TestReceivePathInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusInputs_data();
    void corpusInputs();
    void stateReplyReachesTheRow();
};

// The first byte picks the sender: 0 the added 127.0.0.2, 8 the added 127.0.0.3, 1 the
// found 127.0.0.9, 2 the unknown 127.0.0.66, 3 an IPv6 sender, 4 raw bytes from 127.0.0.2;
// 0x80 more: while the window's search runs.
void TestReceivePathInputs::corpusInputs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    const QMap<QString, QStringList> expected{
        // The release went through: the client lets go, polling rests two rounds.
        {QStringLiteral("disconnect-ok"), {QStringLiteral("127.0.0.2 pause=2"), QStringLiteral("detach 127.0.0.2")}},
        // A refused release whose text would forge a log line: nothing changes.
        {QStringLiteral("disconnect-forged-result"), {}},
        // "Lost" a device this computer does not hold: anyone can send that, nothing changes.
        {QStringLiteral("forced-by-other"), {}},
        // A login answer alone shows nothing new: the state comes with the next poll.
        {QStringLiteral("login-ok"), {}},
        {QStringLiteral("raw-garbage"), {}},
        {QStringLiteral("raw-forged-line"), {}},
        // A found (not added) server's answer to a request changes nothing.
        {QStringLiteral("request-found"), {}},
        {QStringLiteral("search-ipv6"), {}},
        // No search runs: nobody asked.
        {QStringLiteral("search-outside-a-search"), {}},
        // During a search, an answer from a new address enters a found record.
        {QStringLiteral("search-unknown"),
         {QStringLiteral("127.0.0.66 new state=1"), QStringLiteral("127.0.0.66 new device=PS"),
          QStringLiteral("127.0.0.66 new mac=02:00:00:00:00:01"), QStringLiteral("127.0.0.66 new csid=ZARN1"),
          QStringLiteral("127.0.0.66 new holder=/"), QStringLiteral("127.0.0.66 new remain="),
          QStringLiteral("127.0.0.66 new unlimited=0/0"), QStringLiteral("127.0.0.66 new attached=0"),
          QStringLiteral("127.0.0.66 new pause=0")}},
        {QStringLiteral("state-busy"), {QStringLiteral("127.0.0.2 state=5")}},
        {QStringLiteral("state-fail"), {QStringLiteral("127.0.0.2 state=2")}},
        {QStringLiteral("state-free"), {QStringLiteral("127.0.0.2 state=0")}},
        {QStringLiteral("state-other-unlimited"),
         {QStringLiteral("127.0.0.3 state=4"), QStringLiteral("127.0.0.3 holder=10.0.0.5/PC-7"),
          QStringLiteral("127.0.0.3 remain=-1"), QStringLiteral("127.0.0.3 unlimited=0/1")}},
        // Held by this computer: the countdown's first tick attaches it.
        {QStringLiteral("state-self"),
         {QStringLiteral("127.0.0.2 state=3"), QStringLiteral("127.0.0.2 holder=127.0.0.1/PC-1"),
          QStringLiteral("127.0.0.2 remain=120"), QStringLiteral("127.0.0.2 attached=1"),
          QStringLiteral("attach 127.0.0.2")}},
    };
    const QDir corpus(QStringLiteral(ZARN_FUZZ_CORPUS_DIR));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QVERIFY2(expected.contains(name), qPrintable(name + QStringLiteral(": a committed input needs the changes it must make")));
        QTest::newRow(qPrintable(name)) << corpus.filePath(name) << expected.value(name);
    }
}

// Each committed input makes exactly its changes and no other (sanitizer builds also
// check the memory use on the way), with every log line written: whatever the input
// holds, each line stays one line without control codes.
void TestReceivePathInputs::corpusInputs()
{
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    ReceivePathHarness harness;
    harness.Feed(QByteArray());
    const Snapshot before = Take(harness.Registry());
    LogRecorder log;
    harness.Feed(file.readAll());
    QCOMPARE(Changes(before, harness), expected);
    for (const QString &line : log.Lines()) {
        for (const QChar c : line)
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f, qPrintable(line));
    }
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
