// What the servers' replies do to the real window: each transition of a record's
// state, as the record holds it and as its row shows it.

#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "core/DeviceInfo.h"
#include "core/ActionCode.h"

#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

const QString kLocalIp = QStringLiteral("127.0.0.1");
const QString kPlayedIp = QStringLiteral("127.0.0.51");

struct Reply
{
    int action = 0;
    QJsonObject data;
};

Reply LoginResult(const char *result)
{
    return {Login, {{QStringLiteral("Result"), QString::fromUtf8(result)}}};
}

Reply StateOf(int state)
{
    return {QueryState, {{QStringLiteral("State"), state}}};
}

Reply HeldBy(const QString &strIp, const char *cpuName, const char *remain)
{
    return {QueryState,
            {{QStringLiteral("State"), 1},
             {QStringLiteral("OccupiedIp"), strIp},
             {QStringLiteral("OccupiedCpuName"), QString::fromUtf8(cpuName)},
             {QStringLiteral("RemainTime"), QString::fromUtf8(remain)}}};
}

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestWindowReplies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transition_data();
    void transition();
    void sameStateKeepsCountdown();
    void replyOfUnknownSenderIgnored();
};

void TestWindowReplies::transition_data()
{
    QTest::addColumn<Reply>("first");   // brings the record to its starting state; action 0: none
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("label");  // the state label's text; empty: hidden
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("barMaximum"); // -1: bar hidden
    QTest::addColumn<QString>("barText"); // %1 is the bar's value

    const Reply none;
    const QString self = kLocalIp;
    const QString other = QStringLiteral("127.0.0.9");
    QTest::newRow("login success") << none << LoginResult("Success") << int(Offline) << "Offline" << "Connect" << true << -1 << "";
    QTest::newRow("login refused") << none << LoginResult("Fail") << int(LoginFailed)
                                   << "Incorrect username or password" << "Connect" << true << -1 << "";
    QTest::newRow("refused, then success") << LoginResult("Fail") << LoginResult("Success") << int(Offline) << "Offline"
                                           << "Connect" << true << -1 << "";
    QTest::newRow("free") << none << StateOf(0) << int(Free) << "" << "Connect" << true << -1 << "";
    QTest::newRow("held here") << none << HeldBy(self, "me", "120") << int(OccupiedBySelf) << "" << "Disconnect" << true
                               << 120 << "Occupied:%1s";
    QTest::newRow("held here without limit") << none << HeldBy(self, "me", "-1") << int(OccupiedBySelf) << ""
                                             << "Disconnect" << true << 100 << "Occupied";
    QTest::newRow("held by another") << none << HeldBy(other, "PC-7", "30") << int(OccupiedByOther) << ""
                                     << "Forced Disconnect" << true << 30 << "PC-7 Occupied:%1s";
    QTest::newRow("held by another without limit") << none << HeldBy(other, "PC-7", "-1") << int(OccupiedByOther) << ""
                                                   << "Forced Disconnect" << true << 100 << "PC-7 Occupied";
    QTest::newRow("another, then here") << HeldBy(other, "PC-7", "30") << HeldBy(self, "me", "60")
                                        << int(OccupiedBySelf) << "" << "Disconnect" << true << 60 << "Occupied:%1s";
    QTest::newRow("here, then free") << HeldBy(self, "me", "60") << StateOf(0) << int(Free) << "" << "Connect" << true
                                     << -1 << "";
    // A busy row keeps the label of its previous state, disabled, with a busy indicator.
    QTest::newRow("free, then busy") << StateOf(0) << StateOf(2) << int(Busy) << "" << "Connect" << false << 0 << "";
    QTest::newRow("another, then busy") << HeldBy(other, "PC-7", "30") << StateOf(2) << int(Busy) << ""
                                        << "Forced Disconnect" << false << 0 << "";
    QTest::newRow("free, then refused") << StateOf(0)
                                        << Reply{QueryState, {{QStringLiteral("Result"), QStringLiteral("Fail")}}}
                                        << int(LoginFailed) << "Incorrect username or password"
                                        << "Connect" << true << -1 << "";
    QTest::newRow("State 1 wins over Fail") << StateOf(0)
                                            << Reply{QueryState,
                                                     {{QStringLiteral("State"), 1},
                                                      {QStringLiteral("OccupiedIp"), self},
                                                      {QStringLiteral("OccupiedCpuName"), QStringLiteral("me")},
                                                      {QStringLiteral("RemainTime"), QStringLiteral("90")},
                                                      {QStringLiteral("Result"), QStringLiteral("Fail")}}}
                                            << int(OccupiedBySelf) << ""
                                            << "Disconnect" << true << 90 << "Occupied:%1s";
    QTest::newRow("release success") << HeldBy(self, "me", "60")
                                     << Reply{Disconnect, {{QStringLiteral("Result"), QStringLiteral("Success")}}}
                                     << int(Offline) << "Offline"
                                     << "Connect" << true << -1 << "";
    QTest::newRow("release refused keeps the state")
        << HeldBy(self, "me", "60") << Reply{Disconnect, {{QStringLiteral("Result"), QStringLiteral("Fail")}}}
        << int(OccupiedBySelf) << ""
        << "Disconnect" << true << 60 << "Occupied:%1s";
    QTest::newRow("force success") << HeldBy(other, "PC-7", "30")
                                   << Reply{ForceDisconnect, {{QStringLiteral("Result"), QStringLiteral("Success")}}}
                                   << int(Offline) << "Offline"
                                   << "Connect" << true << -1 << "";
}

void TestWindowReplies::transition()
{
    QFETCH(Reply, first);
    QFETCH(Reply, reply);
    QFETCH(int, state);
    QFETCH(QString, label);
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    QFETCH(int, barMaximum);
    QFETCH(QString, barText);

    ProtocolWindow fixture(kLocalIp);
    PlayedServer server(kPlayedIp, fixture.Ports().server, fixture.Ports().client);
    QVERIFY(server.IsBound());
    fixture.AddServer(kPlayedIp);
    QVERIFY(server.WaitForCount(Login, 1));
    if (first.action != 0) {
        const int before = fixture.Record(kPlayedIp)->state;
        server.Send(first.action, first.data);
        QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(kPlayedIp)->state != before, 3000);
    }
    // The reply's effect: the state the table says, and nothing stale of the previous one.
    fixture.Record(kPlayedIp)->awaitingReply = true;
    server.Send(reply.action, reply.data);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Record(kPlayedIp)->state, state, 3000);
    if (reply.action == QueryState)
        QVERIFY(!fixture.Record(kPlayedIp)->awaitingReply);
    // A release that succeeded pauses the polls while the server settles.
    if ((reply.action == Disconnect || reply.action == ForceDisconnect)
        && reply.data.value(QStringLiteral("Result")) == QStringLiteral("Success"))
        QTRY_COMPARE_WITH_TIMEOUT(fixture.Record(kPlayedIp)->pollPause, 2, 3000);

    QLabel *stateLabel = fixture.StateLabel(kPlayedIp);
    QCOMPARE(!stateLabel->isHidden(), !label.isEmpty());
    if (!label.isEmpty())
        QCOMPARE(stateLabel->text(), label);
    QCOMPARE(fixture.OperateButton(kPlayedIp)->text(), button);
    QCOMPARE(fixture.OperateButton(kPlayedIp)->isEnabled(), enabled);
    QCOMPARE(!fixture.SpareLabel(kPlayedIp)->isHidden(), state == Free);

    QProgressBar *bar = fixture.Bar(kPlayedIp);
    QCOMPARE(!bar->isHidden(), barMaximum >= 0);
    if (barMaximum < 0)
        return;
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), barMaximum);
    if (barMaximum == 0)
        return; // a busy indicator: no value, no text shown
    // The countdown tick may already have taken one second off.
    QVERIFY2(bar->value() == barMaximum || (barText.contains(QStringLiteral("%1")) && bar->value() == barMaximum - 1),
             qPrintable(QString::number(bar->value())));
    QCOMPARE(bar->format(), barText.contains(QStringLiteral("%1")) ? barText.arg(bar->value()) : barText);
}

// A state reply that leaves the state as it was does not redraw the row: the local
// countdown goes on instead of starting again from the server's number.
void TestWindowReplies::sameStateKeepsCountdown()
{
    ProtocolWindow fixture(kLocalIp);
    PlayedServer server(kPlayedIp, fixture.Ports().server, fixture.Ports().client);
    fixture.AddServer(kPlayedIp);
    server.Send(QueryState, HeldBy(kLocalIp, "me", "100").data);
    QVERIFY(fixture.WaitForState(kPlayedIp, OccupiedBySelf));
    QProgressBar *bar = fixture.Bar(kPlayedIp);
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() <= 98, 4000);
    const int counted = bar->value();
    server.Send(QueryState, HeldBy(kLocalIp, "me", "100").data);
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Record(kPlayedIp)->refreshRow, 3000);
    QTest::qWait(300);
    QVERIFY(bar->value() <= counted);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(fixture.Record(kPlayedIp)->state, int(OccupiedBySelf));
}

// Replies are matched by the sender's address: a server that was never added changes nothing.
void TestWindowReplies::replyOfUnknownSenderIgnored()
{
    ProtocolWindow fixture(kLocalIp);
    PlayedServer added(kPlayedIp, fixture.Ports().server, fixture.Ports().client);
    PlayedServer stranger(QStringLiteral("127.0.0.52"), fixture.Ports().server, fixture.Ports().client);
    fixture.AddServer(kPlayedIp);
    stranger.Send(QueryState, StateOf(0).data);
    stranger.Send(Login, LoginResult("Fail").data);
    // The added server's reply, sent last, shows that the earlier ones were handled.
    added.Send(QueryState, StateOf(2).data);
    QVERIFY(fixture.WaitForState(kPlayedIp, Busy));
    QVERIFY(!fixture.Record(QStringLiteral("127.0.0.52")));
    QCOMPARE(fixture.Table()->rowCount(), 1);
}

QTEST_MAIN(TestWindowReplies)
#include "tst_WindowReplies.moc"
