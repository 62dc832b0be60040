// The user is told before this computer's printer time ends and when it has ended: by the
// desktop's real notification service when one runs (run under with-notification-daemon.sh,
// which records what the service received), else by a box that offers to extend the time.

#include "tests/support/ShownToolTip.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"
#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "devices/DeviceTableView.h"
#include "devices/TableColumns.h"
#include "core/ActionCode.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const char kServerIp[] = "127.0.0.6";
// Servers added after the held one, none of them answering: enough rows to scroll it away.
constexpr int kRowsToScrollAway = 40;

// A hold of eight seconds, told five seconds before its end; `others` more servers below it.
QByteArray ConfigText(int others)
{
    QByteArray text = "[127.0.0.6]\nip=127.0.0.6\ndevice=PS-Front-Desk\ntime=8\n";
    for (int i = 1; i <= others; ++i)
        text += QStringLiteral("[127.0.1.%1]\nip=127.0.1.%1\ndevice=Other-%1\n").arg(i).toLatin1();
    return text + "[Settings]\nlanguage=0\nwarnBeforeEnd=5\n";
}

bool NotificationServiceRuns()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QMessageBox *> BoxesTitled(const QString &title)
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle() == title)
            boxes.append(box);
    }
    return boxes;
}

QMessageBox *BoxTitled(const QString &title)
{
    const QList<QMessageBox *> boxes = BoxesTitled(title);
    return boxes.isEmpty() ? nullptr : boxes.first();
}

// The box's Extend button, or none.
QAbstractButton *ExtendButton(QMessageBox *box)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == QStringLiteral("Extend"))
            return button;
    }
    return nullptr;
}

QJsonObject HeldHereReply(int secondsLeft)
{
    return {{QStringLiteral("State"), 1}, {QStringLiteral("OccupiedIp"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("OccupiedCpuName"), QStringLiteral("THIS-PC")},
            {QStringLiteral("RemainTime"), QString::number(secondsLeft)}};
}

// What the first row's tooltip reads at the moment a box of that title opens: at the step of
// the countdown the box's text was written at.
class RowToolTipAtBox : public QObject
{
public:
    RowToolTipAtBox(QTableWidget *rows, const QString &boxTitle) : table(rows), title(boxTitle)
    {
        qApp->installEventFilter(this);
    }
    QString seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *box = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(watched) : nullptr;
        if (box && seen.isEmpty() && box->windowTitle() == title)
            seen = ShownCellToolTip(table, 0, NameColumn);
        return false;
    }

private:
    QTableWidget *table;
    QString title;
};

} // namespace

class TestHoldNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopServiceTold();
    void boxOffersExtendWithoutService_data();
    void boxOffersExtendWithoutService();
    void flappingServerKeepsOneBoxPerKind();
    void refusedTakeAgainIsTold();
    void slowServiceStopsNothing();

private:
    struct HeldDevice
    {
        QTemporaryDir root;
        std::unique_ptr<WindowFixture> fixture;
    };
    // With scrolledAway, the hold's row is scrolled out of view below the rows of other
    // servers (the countdown of a row out of sight is kept apart from its bar).
    bool TakeDevice(HeldDevice &held, bool scrolledAway = false);
};

void TestHoldNotifications::boxOffersExtendWithoutService_data()
{
    QTest::addColumn<bool>("scrolledAway");
    QTest::newRow("row in view") << false;
    QTest::newRow("row scrolled out of view") << true;
}

// A window whose settings file asks for the short hold, holding the emulator's device.
bool TestHoldNotifications::TakeDevice(HeldDevice &held, bool scrolledAway)
{
    const QString dataDir = held.root.filePath(QStringLiteral("data"));
    if (!WriteConfigFile(dataDir, ConfigText(scrolledAway ? kRowsToScrollAway : 0)))
        return false;
    held.fixture = std::make_unique<WindowFixture>(QStringLiteral("127.0.0.1"), dataDir);
    WindowFixture &fixture = *held.fixture;
    if (!fixture.StartServers(R"([{"Address": "127.0.0.6", "HostName": "PS-Front-Desk"}])").isEmpty())
        return false;
    DeviceInfo *record = fixture.Window().Registry().find(QLatin1String(kServerIp));
    if (!QTest::qWaitFor([&] { return record->state == Free; }, 8000))
        return false;
    fixture.Window().Table().OperateButtonAt(0)->click();
    if (!QTest::qWaitFor([&] { return record->state == OccupiedBySelf; }, 8000))
        return false;
    if (scrolledAway) {
        // Only a shown table lays its rows out (and hides the cells of those far from view).
        fixture.Window().show();
        if (!QTest::qWaitForWindowExposed(&fixture.Window()))
            return false;
        fixture.Table()->scrollToBottom();
        const QWidget *cell = fixture.Window().Table().TimeBarAt(0)->parentWidget();
        return QTest::qWaitFor([&] { return cell->isHidden(); }, 2000);
    }
    return true;
}

void TestHoldNotifications::desktopServiceTold()
{
    const QString log = qEnvironmentVariable("ZARN_NOTIFY_LOG");
    if (log.isEmpty() || !NotificationServiceRuns())
        QSKIP("needs a notification service: run under tests/window/notify/with-notification-daemon.sh");
    HeldDevice held;
    QVERIFY(TakeDevice(held));

    QTRY_VERIFY_WITH_TIMEOUT(ReadAll(log).contains("Printer time ends soon"), 8000);
    QByteArray received = ReadAll(log);
    QVERIFY2(received.contains("PS-Front-Desk (127.0.0.6): 0:05"), received.constData());
    QVERIFY(received.contains("string \"Extend\""));
    QTRY_VERIFY_WITH_TIMEOUT(ReadAll(log).contains("Printer time ended"), 12000);
    received = ReadAll(log);
    QVERIFY(received.contains("PS-Front-Desk (127.0.0.6) is no longer held by this computer."));
    // Told once each, and no box besides.
    QCOMPARE(received.count("member=Notify"), 2);
    QVERIFY(!BoxTitled(QStringLiteral("Printer time ends soon")));
}

void TestHoldNotifications::boxOffersExtendWithoutService()
{
    if (NotificationServiceRuns())
        QSKIP("a notification service runs on this bus");
    QFETCH(bool, scrolledAway);
    HeldDevice held;
    QVERIFY(TakeDevice(held, scrolledAway));
    WindowFixture &fixture = *held.fixture;
    QCOMPARE(LoggedRequests(fixture.Servers().StandardError(), QLatin1String(kServerIp), Request), 1);
    const RowToolTipAtBox atBox(fixture.Table(), QStringLiteral("Printer time ends soon"));

    QTRY_VERIFY_WITH_TIMEOUT(BoxTitled(QStringLiteral("Printer time ends soon")), 8000);
    QMessageBox *soon = BoxTitled(QStringLiteral("Printer time ends soon"));
    QVERIFY(soon->text().startsWith(QStringLiteral("PS-Front-Desk (127.0.0.6): 0:05")));
    // The row's tooltip says the time left as the box does.
    const QRegularExpressionMatch told = QRegularExpression(QStringLiteral(": (\\d+:\\d\\d) left")).match(soon->text());
    QVERIFY2(told.hasMatch(), qPrintable(soon->text()));
    QVERIFY2(atBox.seen.endsWith(QStringLiteral("\nHeld by this computer with %1 left").arg(told.captured(1))),
             qPrintable(atBox.seen));
    QAbstractButton *extend = ExtendButton(soon);
    QVERIFY(extend);
    extend->click();
    QTRY_VERIFY(BoxTitled(QStringLiteral("Printer time ends soon")));
    QCOMPARE(BoxTitled(QStringLiteral("Printer time ends soon"))->text(),
             QStringLiteral("PS-Front-Desk (127.0.0.6): taken again when the time ends."));
    // The server takes no request from its holder: the request goes out when the hold ends
    // (the emulator refuses one made before), and the hold goes on past its first end.
    QCOMPARE(LoggedRequests(fixture.Servers().StandardError(), QLatin1String(kServerIp), Request), 1);
    const DeviceInfo *record = fixture.Window().Registry().find(QLatin1String(kServerIp));
    QTRY_VERIFY_WITH_TIMEOUT(record->state != OccupiedBySelf, 12000);
    QTRY_COMPARE_WITH_TIMEOUT(record->state, qint32(OccupiedBySelf), 8000);
    QCOMPARE(LoggedRequests(fixture.Servers().StandardError(), QLatin1String(kServerIp), Request), 2);
    QVERIFY(fixture.Servers().Control(QStringLiteral("state 127.0.0.6")).contains(QStringLiteral("holder=127.0.0.1")));
    QVERIFY(!BoxTitled(QStringLiteral("Printer time ended")));
    QVERIFY(!BoxTitled(QStringLiteral("Printer not taken again")));
    CloseAllBoxes();
}

// A hold extended whose request at its end the server refuses: the user is told.
void TestHoldNotifications::refusedTakeAgainIsTold()
{
    if (NotificationServiceRuns())
        QSKIP("a notification service runs on this bus");
    ProtocolWindow fixture;
    fixture.SetBoxPatience(120000);
    PlayedServer server(QLatin1String(kServerIp), fixture.Ports().server, fixture.Ports().client);
    QVERIFY(server.IsBound());
    fixture.AddServer(QLatin1String(kServerIp), QStringLiteral("PS-Front-Desk"));
    server.AnswerStateQueries(HeldHereReply(30));
    QTRY_VERIFY_WITH_TIMEOUT(BoxTitled(QStringLiteral("Printer time ends soon")), 8000);
    QAbstractButton *extend = ExtendButton(BoxTitled(QStringLiteral("Printer time ends soon")));
    QVERIFY(extend);
    extend->click();
    QTest::qWait(500);
    QCOMPARE(server.Count(Request), 0);
    // The server ends the hold itself; the request at once is refused.
    server.AnswerStateQueries({{QStringLiteral("State"), 0}});
    QVERIFY(server.WaitForCount(Request, 1));
    server.Send(Request, {{QStringLiteral("Result"), QStringLiteral("Fail")}});
    QTRY_VERIFY_WITH_TIMEOUT(BoxTitled(QStringLiteral("Printer not taken again")), 4000);
    QCOMPARE(BoxTitled(QStringLiteral("Printer not taken again"))->text(),
             QStringLiteral("PS-Front-Desk (127.0.0.6) could not be taken again when its time ended."));
    QVERIFY(!BoxTitled(QStringLiteral("Printer time ended")));
    CloseAllBoxes();
}

// A server that keeps giving this computer its device and taking it away, with less time
// each round: each kind of news keeps one box, which shows the newest.
void TestHoldNotifications::flappingServerKeepsOneBoxPerKind()
{
    if (NotificationServiceRuns())
        QSKIP("a notification service runs on this bus");
    ProtocolWindow fixture;
    fixture.SetBoxPatience(120000);
    PlayedServer server(QLatin1String(kServerIp), fixture.Ports().server, fixture.Ports().client);
    QVERIFY(server.IsBound());
    fixture.AddServer(QLatin1String(kServerIp), QStringLiteral("PS-Front-Desk"));
    const QString soonTitle = QStringLiteral("Printer time ends soon");
    const QString endedTitle = QStringLiteral("Printer time ended");
    for (const int secondsLeft : {55, 45, 35}) {
        server.AnswerStateQueries(HeldHereReply(secondsLeft));
        const QString told = QStringLiteral("PS-Front-Desk (127.0.0.6): 0:%1").arg(secondsLeft / 10);
        const auto toldNow = [&] {
            const QList<QMessageBox *> boxes = BoxesTitled(soonTitle);
            return std::any_of(boxes.cbegin(), boxes.cend(), [&](QMessageBox *box) { return box->text().startsWith(told); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(toldNow(), 8000);
        server.AnswerStateQueries({{QStringLiteral("State"), 0}});
        QVERIFY(fixture.WaitForState(QLatin1String(kServerIp), Free));
        QTRY_VERIFY_WITH_TIMEOUT(BoxTitled(endedTitle), 4000);
        QCOMPARE(BoxesTitled(soonTitle).size(), 1);
        QCOMPARE(BoxesTitled(endedTitle).size(), 1);
    }
    QVERIFY(BoxTitled(soonTitle)->text().startsWith(QStringLiteral("PS-Front-Desk (127.0.0.6): 0:3")));
    QCOMPARE(BoxTitled(endedTitle)->text(),
             QStringLiteral("PS-Front-Desk (127.0.0.6) is no longer held by this computer."));
    CloseAllBoxes();
}

// A notification service that answers late or never (run under with-notification-daemon.sh
// with ZARN_NOTIFY_SERVICE, see CMakeLists.txt): while several holds are told of at once,
// the window's thread never waits for it, every server is still polled, and what the
// service did not take in time is told in boxes.
void TestHoldNotifications::slowServiceStopsNothing()
{
    bool isNumber = false;
    const int delayMs = qEnvironmentVariableIntValue("ZARN_SLOW_NOTIFY_MS", &isNumber);
    const QString log = qEnvironmentVariable("ZARN_NOTIFY_LOG");
    if (!isNumber || log.isEmpty() || !NotificationServiceRuns())
        QSKIP("needs the slow notification service: see tests/window/notify/CMakeLists.txt");
    const bool answers = delayMs >= 0;
    constexpr int kHolds = 6;
    // First in address order, a server nobody takes: a release pauses the polls of the
    // servers after it only, so this one is asked every poll whatever the holds do.
    const QString idleIp = QStringLiteral("127.0.0.10");
    QStringList ips;
    QByteArray config = "[127.0.0.10]\nip=127.0.0.10\ndevice=PS-Idle\n";
    QByteArray servers = R"([{"Address": "127.0.0.10", "HostName": "PS-Idle"})";
    for (int i = 1; i <= kHolds; ++i) {
        const QString ip = QStringLiteral("127.0.0.%1").arg(10 + i);
        ips.append(ip);
        config += QStringLiteral("[%1]\nip=%1\ndevice=PS-%2\ntime=8\n").arg(ip).arg(i).toLatin1();
        servers += QStringLiteral(",{\"Address\": \"%1\", \"HostName\": \"PS-%2\"}").arg(ip).arg(i).toLatin1();
    }
    config += "[Settings]\nlanguage=0\nwarnBeforeEnd=5\n";
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    QVERIFY(WriteConfigFile(dataDir, config));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), dataDir);
    QCOMPARE(fixture.StartServers(servers + "]"), QString());
    DeviceRegistry &registry = fixture.Window().Registry();
    const auto all = [&](auto holds) {
        return std::all_of(ips.cbegin(), ips.cend(), [&](const QString &ip) { return holds(*registry.find(ip)); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(all([](const DeviceInfo &info) { return info.state == Free; }), 8000);
    for (const QString &ip : ips)
        fixture.Window().Table().OperateButtonAt(fixture.Window().Table().RowOfIp(ip))->click();
    QTRY_VERIFY_WITH_TIMEOUT(all([](const DeviceInfo &info) { return info.state == OccupiedBySelf; }), 8000);

    // The window's thread runs this probe every 50 ms unless something holds it up.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    probe.start(50);
    QElapsedTimer watched;
    watched.start();
    const int queriesBefore = LoggedRequests(fixture.Servers().StandardError(), idleIp, QueryState);

    // Every hold is warned of and ends (time 8 s, warned 5 s before).
    QTRY_VERIFY_WITH_TIMEOUT(all([](const DeviceInfo &info) { return info.state != OccupiedBySelf; }), 40000);
    QTest::qWait(answers ? 3000 : 5000);
    probe.stop();
    const qint64 seconds = watched.elapsed() / 1000;
    QVERIFY2(longestGap < 1000, qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestGap)));
    // One poll every 2 s.
    const int queries = LoggedRequests(fixture.Servers().StandardError(), idleIp, QueryState) - queriesBefore;
    QVERIFY2(queries >= seconds / 2 - 2, qPrintable(QStringLiteral("%1 polls in %2 s").arg(queries).arg(seconds)));
    const QByteArray received = ReadAll(log);
    QCOMPARE(int(received.count("member=Notify")), 2 * kHolds);
    // What the service did not take is told in a box, one of each kind per server.
    const int boxes = answers ? 0 : kHolds;
    QTRY_COMPARE_WITH_TIMEOUT(BoxesTitled(QStringLiteral("Printer time ends soon")).size(), boxes, 6000);
    QTRY_COMPARE_WITH_TIMEOUT(BoxesTitled(QStringLiteral("Printer time ended")).size(), boxes, 6000);
    CloseAllBoxes();
}

QTEST_MAIN(TestHoldNotifications)
#include "tst_HoldNotifications.moc"
