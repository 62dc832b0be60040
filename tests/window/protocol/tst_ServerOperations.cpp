// The window's server operations, as the command line, the print-queue watcher and the
// tray call them, against the real emulator: each one's effect on the server, and each
// refusal with nothing sent.

#include "tests/window/protocol/OtherComputer.h"
#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "app/ServerOperations.h"
#include "core/ActionCode.h"
#include "core/DeviceInfo.h"
#include "devices/DeviceTableView.h"
#include "dialogs/AddDevice.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Result = ServerOperations::Result;

const QString kLocalIp = QStringLiteral("127.0.0.1");
const QString kServerIp = QStringLiteral("127.0.0.2");
// The address has to equal kServerIp, because the tests add and query the server under that
// constant.
const QByteArray kServers = R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])";

// The emulator's own state line, so a test can check what really happened on the server and not
// just what the window shows.
QString ServerState(ProtocolWindow &fixture)
{
    return fixture.Servers().Control(QStringLiteral("state ") + kServerIp);
}

// What the server is in before the operation runs.
enum class Before { Free, HeldHere, HeldByOther, Offline };

} // namespace

// QTest keeps the values of a data row as QVariant, which needs these types declared as metatypes,
// at global scope and before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(ServerOperations::Result)
Q_DECLARE_METATYPE(PasswordWait)
Q_DECLARE_METATYPE(ServerStatus::Awaiting)

class TestServerOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs the private slots in this order. A slot ending in _data fills the table for the
    // slot of the same name, which then runs once per row with a fixture of its own.
    void operationOnState_data();
    void operationOnState();
    void takeForChosenSeconds_data();
    void takeForChosenSeconds();
    void secondRequestWhileWaiting();
    void unknownServer();
    void refusedLoginOpensSetInfoForButtonOnly();
    void serversAsRowsShowThem();
    void offlineRowsSayWhatTheyWait();
    void silentServerIsOffline();
    void passwordStillToCome_data();
    void passwordStillToCome();

private:
    // The server in `before`; the other computer holds it in HeldByOther.
    std::unique_ptr<OtherComputer> Prepare(ProtocolWindow &fixture, Before before);
};

// Brings the server into the wanted state and proves it before returning. A null result means
// failure, except for Offline, where there is no other computer to return; callers must tell these
// two apart.
std::unique_ptr<OtherComputer> TestServerOperations::Prepare(ProtocolWindow &fixture, Before before)
{
    if (before == Before::Offline) {
        // No emulator answers at this address.
        fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
        return nullptr;
    }
    // StartServers returns an error text, empty on success.
    if (!fixture.StartServers(kServers).isEmpty())
        return nullptr;
    auto other = std::make_unique<OtherComputer>(fixture, kServerIp);
    if (before == Before::HeldByOther) {
        // The other computer takes the device before the window knows the server, and its answer
        // is awaited. So the window's first look already finds the device occupied, and no change
        // from free to occupied can slip into the test.
        other->Send(Request, {{QStringLiteral("UserTime"), QStringLiteral("300")}});
        if (other->Next().data.value(QStringLiteral("Result")).toString() != QStringLiteral("Success"))
            return nullptr;
    }
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    // HeldHere also starts from Free, because the window can only take a device that it sees as
    // free.
    const int shown = before == Before::HeldByOther ? OccupiedByOther : Free;
    if (!fixture.WaitForState(kServerIp, shown))
        return nullptr;
    if (before == Before::HeldHere) {
        // Done only says that the request went out; the state shows that the server granted it.
        if (fixture.Window().Operations().Take(kServerIp) != Result::Done
            || !fixture.WaitForState(kServerIp, OccupiedBySelf))
            return nullptr;
    }
    return other;
}

void TestServerOperations::operationOnState_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Result>("result");
    // The emulator's view of the device afterwards ("" when no emulator runs).
    QTest::addColumn<QString>("device");

    QTest::newRow("take free") << Before::Free << "take" << Result::Done << "device=occupied holder=127.0.0.1";
    QTest::newRow("take held here") << Before::HeldHere << "take" << Result::HeldHere << "device=occupied holder=127.0.0.1";
    QTest::newRow("take held by other") << Before::HeldByOther << "take" << Result::HeldByOther
                                        << "device=occupied holder=127.0.0.4";
    QTest::newRow("take offline") << Before::Offline << "take" << Result::Offline << "";
    QTest::newRow("give back held here") << Before::HeldHere << "give back" << Result::Done << "device=free";
    QTest::newRow("give back free") << Before::Free << "give back" << Result::NotHeldHere << "device=free";
    QTest::newRow("give back held by other") << Before::HeldByOther << "give back" << Result::NotHeldHere
                                             << "device=occupied holder=127.0.0.4";
    QTest::newRow("force held by other") << Before::HeldByOther << "force" << Result::Done << "device=free";
    QTest::newRow("force free") << Before::Free << "force" << Result::NotHeldByOther << "device=free";
    QTest::newRow("force held here") << Before::HeldHere << "force" << Result::NotHeldByOther
                                     << "device=occupied holder=127.0.0.1";
    // Operate chooses by state, as these rows show: it takes a free device, gives back one held
    // here and forces free one held by another computer.
    QTest::newRow("operate free") << Before::Free << "operate" << Result::Done << "device=occupied holder=127.0.0.1";
    QTest::newRow("operate held here") << Before::HeldHere << "operate" << Result::Done << "device=free";
    QTest::newRow("operate held by other") << Before::HeldByOther << "operate" << Result::Done << "device=free";
    QTest::newRow("operate offline") << Before::Offline << "operate" << Result::Offline << "";
}

void TestServerOperations::operationOnState()
{
    QFETCH(Before, before);
    QFETCH(QString, operation);
    QFETCH(Result, result);
    QFETCH(QString, device);
    ProtocolWindow fixture(kLocalIp);
    const std::unique_ptr<OtherComputer> other = Prepare(fixture, before);
    // Only the offline case may come without another computer; in the other cases null means that
    // the preparation failed.
    QVERIFY(other || before == Before::Offline);
    // The row must be idle beforehand, or the check after the operation could not tell whose
    // request the button waits for.
    QVERIFY(!fixture.Window().Table().IsWaiting(fixture.Row(kServerIp)));

    ServerOperations &operations = fixture.Window().Operations();
    // Maps the operation named in the data row to its call. A name missing here makes at() throw,
    // so a misspelt row cannot pass unnoticed.
    const std::map<QString, std::function<Result()>> run{
        {QStringLiteral("take"), [&] { return operations.Take(kServerIp); }},
        {QStringLiteral("give back"), [&] { return operations.GiveBack(kServerIp); }},
        {QStringLiteral("force"), [&] { return operations.ForceFree(kServerIp); }},
        {QStringLiteral("operate"), [&] { return operations.Operate(kServerIp); }},
    };
    // The result comes back before the server has answered. The button is compared right
    // afterwards, without running the event loop, so an answer cannot have ended the waiting yet.
    QCOMPARE(run.at(operation)(), result);
    // A request on its way shows on the row's button, which waits disabled; a refusal leaves it.
    QCOMPARE(fixture.Window().Table().IsWaiting(fixture.Row(kServerIp)), result == Result::Done);
    QCOMPARE(fixture.OperateButton(kServerIp)->isEnabled(), result != Result::Done);
    if (device.isEmpty())
        return;
    QTest::qWait(300); // a refused operation had its chance to send something
    // Asks repeatedly for up to 3 s, because an accepted operation reaches the server some time
    // after the call. For a refused one the pause above matters: without it the unchanged state
    // would match at once, even if a request were still on its way.
    QTRY_VERIFY2_WITH_TIMEOUT(ServerState(fixture).contains(device), qPrintable(ServerState(fixture)), 3000);
}

void TestServerOperations::takeForChosenSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::newRow("for 120 s") << 120;
    // The special value passes through the same spin box, record and settings checks as an
    // ordinary time, and differs only in the countdown.
    QTest::newRow("without limit") << int(ServerOperations::kWithoutLimit);
}

// The time chosen becomes the row's and the stored one, and the server grants exactly it.
void TestServerOperations::takeForChosenSeconds()
{
    QFETCH(int, seconds);
    ProtocolWindow fixture(kLocalIp);
    QVERIFY(Prepare(fixture, Before::Free));
    QCOMPARE(fixture.Window().Operations().Take(kServerIp, seconds), Result::Done);
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    QCOMPARE(fixture.SpinBox(kServerIp)->value(), seconds);
    QCOMPARE(fixture.Record(kServerIp)->time, QString::number(seconds));
    // Opens the settings file separately, so the check covers what was really stored under the
    // server's address and not just the window's memory.
    QSettings stored(fixture.ConfigPath(), QSettings::IniFormat);
    QCOMPARE(stored.value(kServerIp + QStringLiteral("/time")).toString(), QString::number(seconds));
    if (seconds == ServerOperations::kWithoutLimit) {
        QVERIFY(fixture.Record(kServerIp)->selfUnlimited);
    } else {
        QVERIFY(!fixture.Record(kServerIp)->selfUnlimited);
        // A small tolerance for time that passes before the window learns of the grant: for 120 s
        // the bar's maximum may be 118, 119 or 120, but never more than was asked for.
        QVERIFY(fixture.Bar(kServerIp)->maximum() >= seconds - 2 && fixture.Bar(kServerIp)->maximum() <= seconds);
    }
}

// A request on its way is not sent again, by the same caller or another: the second
// caller is told that the row waits.
void TestServerOperations::secondRequestWhileWaiting()
{
    ProtocolWindow fixture(kLocalIp);
    // Plays the server instead of starting the emulator. It records the request but never answers
    // it, so the row stays in its waiting state for the whole test.
    PlayedServer server(kServerIp, fixture.Ports().server, fixture.Ports().client);
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    // Sent unasked to bring the row to Free, without which Take would be refused instead of sent.
    server.Send(QueryState, {{QStringLiteral("State"), 0}});
    QVERIFY(fixture.WaitForState(kServerIp, Free, 3000));
    // Drops the login and any queries recorded so far, so what follows is counted from an empty
    // list.
    server.Clear();

    ServerOperations &operations = fixture.Window().Operations();
    QCOMPARE(operations.Take(kServerIp), Result::Done);
    QCOMPARE(operations.Take(kServerIp), Result::Waiting);
    QCOMPARE(operations.Operate(kServerIp), Result::Waiting);
    // The waiting button is disabled, so this click must not add a request either.
    fixture.OperateButton(kServerIp)->click();
    // The played server reads its socket in the event loop; without this pause a second request
    // could still lie unread and the count would prove nothing.
    QTest::qWait(300);
    QCOMPARE(server.Count(Request), 1);
}

// No server is added, so each operation has to refuse the address itself.
void TestServerOperations::unknownServer()
{
    ProtocolWindow fixture(kLocalIp);
    ServerOperations &operations = fixture.Window().Operations();
    QCOMPARE(operations.Take(kServerIp), Result::UnknownServer);
    QCOMPARE(operations.GiveBack(kServerIp), Result::UnknownServer);
    QCOMPARE(operations.ForceFree(kServerIp), Result::UnknownServer);
    QCOMPARE(operations.SetConnectWhenFree(kServerIp, true), Result::UnknownServer);
    // An empty list is a valid answer here, distinct from an optional without a value.
    QVERIFY(operations.Servers() && operations.Servers()->empty());
}

// Only the row's button opens Set Info for a refused login; every other caller is told why.
void TestServerOperations::refusedLoginOpensSetInfoForButtonOnly()
{
    ProtocolWindow fixture(kLocalIp);
    // The emulator expects a password other than the one the window logs in with, which is how the
    // row reaches LoginFailed.
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "Accounts": {"admin": "lab-password"}}])"), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Lab"));
    QVERIFY(fixture.WaitForState(kServerIp, LoginFailed));
    AddDevice *dialog = fixture.Window().AddDeviceDialog();
    bool opened = false;
    // Fires as soon as an event loop runs. If Take wrongly opened the dialog, that would be the
    // dialog's own loop, and reject() would end it, so the test fails instead of hanging.
    QTimer::singleShot(0, dialog, [&] {
        opened = dialog->isVisible();
        dialog->reject();
    });
    QCOMPARE(fixture.Window().Operations().Take(kServerIp), Result::LoginFailed);
    // When no dialog opens, this is where the single shot gets its turn, so it has run before
    // `opened` is checked and before Operate is called.
    QTest::qWait(50);
    QVERIFY(!opened);

    // Operate is expected to stay inside the dialog until it is closed, so a timer set up
    // beforehand has to look at it and close it from within.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, dialog, [&] {
        if (dialog->isVisible()) {
            // The same dialog object can carry another title, so being visible is not enough; it
            // must have opened as Set Info.
            opened = dialog->windowTitle() == QStringLiteral("Set Info");
            dialog->reject();
        }
    });
    watch.start(20);
    QCOMPARE(fixture.Window().Operations().Operate(kServerIp), Result::LoginFailed);
    // Checked without another wait, which requires the dialog to have been shown during the call
    // itself.
    QVERIFY(opened);
}

// The servers in row order, with the countdown the row shows.
void TestServerOperations::serversAsRowsShowThem()
{
    ProtocolWindow fixture(kLocalIp);
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.3", "HostName": "PS-Three"},
                                      {"Address": "127.0.0.2", "HostName": "PS-Two"}])"), QString());
    fixture.AddServer(QStringLiteral("127.0.0.3"), QStringLiteral("PS-Three"));
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    QCOMPARE(fixture.Window().Operations().Take(kServerIp, 90), Result::Done);
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    // Lets the countdown move away from its starting value, so the comparison with the bar covers
    // a running time and not just the one granted.
    QTest::qWait(2100); // two countdown ticks

    const std::optional<std::vector<ServerStatus>> servers = fixture.Window().Operations().Servers();
    QVERIFY(servers);
    QCOMPARE(int(servers->size()), 2);
    QCOMPARE(servers->at(0).address, QStringLiteral("127.0.0.3"));
    // -1 stands for no countdown, as this row's device was not taken.
    QCOMPARE(servers->at(0).secondsLeft, -1);
    const ServerStatus &held = servers->at(1);
    QCOMPARE(held.name, QStringLiteral("PS-Two"));
    QCOMPARE(held.state, int(OccupiedBySelf));
    QCOMPARE(held.holderAddress, kLocalIp);
    // Compared with the bar itself instead of a fixed number, since the exact second depends on
    // timing. The next check only requires that some of the 90 seconds are gone.
    QCOMPARE(held.secondsLeft, fixture.Bar(kServerIp)->value());
    QVERIFY(held.secondsLeft < 90);
}

namespace {
// Meant for fixtures with exactly one server; for any other number of rows, or when no list is
// available, it reports Nothing.
ServerStatus::Awaiting AwaitingOf(ProtocolWindow &fixture)
{
    const std::optional<std::vector<ServerStatus>> servers = fixture.Window().Operations().Servers();
    return servers && servers->size() == 1 ? servers->front().awaiting : ServerStatus::Awaiting::Nothing;
}
} // namespace

// A new server waits for its first answer; a request and a release wait for theirs; after a
// release the row is Offline while the server settles it, and then free.
void TestServerOperations::offlineRowsSayWhatTheyWait()
{
    using Awaiting = ServerStatus::Awaiting;
    ProtocolWindow fixture(kLocalIp);
    QCOMPARE(fixture.StartServers(kServers), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    // Both checks run before the event loop does, so no answer can have been processed and the new
    // record is still in its starting state.
    QCOMPARE(int(fixture.Record(kServerIp)->state), int(Offline));
    QCOMPARE(AwaitingOf(fixture), Awaiting::FirstAnswer);
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    QCOMPARE(AwaitingOf(fixture), Awaiting::Nothing);

    QCOMPARE(fixture.Window().Operations().Take(kServerIp), Result::Done);
    // Also read straight after the call, before the grant can arrive and turn it back to Nothing.
    QCOMPARE(AwaitingOf(fixture), Awaiting::Request);
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    QCOMPARE(AwaitingOf(fixture), Awaiting::Nothing);
    QCOMPARE(fixture.Window().Operations().GiveBack(kServerIp), Result::Done);
    QCOMPARE(AwaitingOf(fixture), Awaiting::Release);
    // The release shows first as Offline, which has to be seen before the loop below can follow
    // it.
    QVERIFY(fixture.WaitForState(kServerIp, Offline));
    // Until the server tells its state again, over the poll pause and the poll after it.
    for (int check = 0; check < 20 && fixture.Record(kServerIp)->state == Offline; ++check) {
        // The loop condition has just found the record Offline and no events run in between, so
        // the comparison holds for that same state. With 20 rounds of 200 ms the loop watches for
        // at most about 4 s and ends early once the state changes.
        QCOMPARE(AwaitingOf(fixture), Awaiting::Release);
        QTest::qWait(200);
    }
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    QCOMPARE(AwaitingOf(fixture), Awaiting::Nothing);
}

// A server that never answers is offline once a poll went unanswered, and stays so.
void TestServerOperations::silentServerIsOffline()
{
    // Neither the emulator nor a played server is started, so nothing answers the login or the
    // polls.
    ProtocolWindow fixture(kLocalIp);
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    QCOMPARE(AwaitingOf(fixture), ServerStatus::Awaiting::FirstAnswer);
    // Starts as FirstAnswer and must give up by itself; the 8 s leave room for a poll to be sent
    // and to go unanswered.
    QTRY_COMPARE_WITH_TIMEOUT(AwaitingOf(fixture), ServerStatus::Awaiting::Nothing, 8000);
    // 25 checks 200 ms apart cover another 5 s, so a later poll that brought the waiting back
    // would be noticed.
    for (int check = 0; check < 25; ++check) {
        QCOMPARE(AwaitingOf(fixture), ServerStatus::Awaiting::Nothing);
        QTest::qWait(200);
    }
}

// Pairs what the record waits for with what callers are told. The last row is a plain failed
// login, with no password to come.
void TestServerOperations::passwordStillToCome_data()
{
    QTest::addColumn<PasswordWait>("wait");
    QTest::addColumn<ServerStatus::Awaiting>("awaiting");
    QTest::newRow("from the secret store") << PasswordWait::Store << ServerStatus::Awaiting::Password;
    QTest::newRow("from a locked keyring") << PasswordWait::Unlock << ServerStatus::Awaiting::KeyringUnlock;
    QTest::newRow("none awaited") << PasswordWait::None << ServerStatus::Awaiting::Nothing;
}

// A stored server whose password has not come yet is refused as a failed login would be,
// and says what it waits for.
void TestServerOperations::passwordStillToCome()
{
    QFETCH(PasswordWait, wait);
    QFETCH(ServerStatus::Awaiting, awaiting);
    ProtocolWindow fixture(kLocalIp);
    // The reference leads to the window's own record, so the state is set directly, without a
    // secret store or keyring. The checks follow without running the event loop, so nothing can
    // overwrite these values first.
    DeviceInfo &record = fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    record.state = LoginFailed;
    record.passwordWait = wait;
    QCOMPARE(AwaitingOf(fixture), awaiting);
    // The refusal is the same in all three rows; only the awaited thing reported by Servers()
    // tells them apart.
    QCOMPARE(fixture.Window().Operations().Take(kServerIp), Result::LoginFailed);
}

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestServerOperations)
#include "tst_ServerOperations.moc"
