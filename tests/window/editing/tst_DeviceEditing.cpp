#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

#include "devices/DeviceTableView.h"
#include "dialogs/AddDevice.h"
#include "core/ActionCode.h"
#include "protocol/EnvelopeCodec.h"
#include "settings/PasswordCodec.h"

#include "tests/support/LogRecorder.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUdpSocket>
#include <QtTest>

// Add, Delete and Set Info through the real window and its real dialog.
class TestDeviceEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addPurgesSearchesAndStoresFoundServer();
    void addOfAddedServerKeepsOneRow();
    void addCancelledAtInputAddsNothing();
    void addTypedAddress_data();
    void addTypedAddress();
    void deleteMiddleRow();
    void deleteWithoutCurrentRow();
    void setInfoRewritesPasswordAndLogsIn();
    void openSetInfoKeepsItsServerWhenAnotherRowAsks();
    void searchCountdownLeavesSetInfoOpen();
};

namespace {

const char kThreeGroups[] =
    "[127.0.0.4]\nuserName=admin\ndevice=PS-Four\nip=127.0.0.4\ntime=500\n"
    "[127.0.0.5]\nuserName=admin\ndevice=PS-Five\nip=127.0.0.5\ntime=500\n"
    "[127.0.0.6]\nuserName=admin\ndevice=PS-Six\nip=127.0.0.6\ntime=500\n";

AddDevice &Dialog(WindowFixture &fixture) { return *fixture.Window().AddDeviceDialog(); }

template <typename T>
T *DialogChild(WindowFixture &fixture, const char *name)
{
    return Dialog(fixture).findChild<T *>(QLatin1String(name));
}

// The fourth countdown tick shows the input widgets, about four seconds after the click.
bool WaitForInputState(WindowFixture &fixture)
{
    return QTest::qWaitFor([&] { return DialogChild<QPushButton>(fixture, "okButton")->isVisible(); }, 8000);
}

// A search reply as a server at `serverIp` sends it (from another port than the
// emulator's, which holds the server port on that address).
void AnswerSearch(const WindowFixture &fixture, const QString &serverIp, const QString &hostName)
{
    QUdpSocket socket;
    QVERIFY(socket.bind(QHostAddress(serverIp), 0));
    const QJsonObject data{{QStringLiteral("HostName"), hostName},
                           {QStringLiteral("Mac"), QStringLiteral("02:00:7f:00:00:09")},
                           {QStringLiteral("Csid"), QStringLiteral("ZARN7F000009")}};
    const QByteArray datagram = EnvelopeCodec().Encode(Search, data);
    QCOMPARE(socket.writeDatagram(datagram, QHostAddress::LocalHost, fixture.Ports().client), qint64(datagram.size()));
}

QString DataDirIn(const QTemporaryDir &root) { return root.filePath(QStringLiteral("data")); }

} // namespace

void TestDeviceEditing::addPurgesSearchesAndStoresFoundServer()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), "[127.0.0.5]\nip=127.0.0.5\ndevice=PS-Five\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.5"}, {"Address": "127.0.0.7"}])"), QString());
    ZarnVirtualUSB &window = fixture.Window();
    // Found by an earlier search, never added.
    window.Registry().getOrInsert(QStringLiteral("127.0.0.8")).ip = QStringLiteral("127.0.0.8");

    LogRecorder log;
    bool drove = false;
    DriveWhenShown(&Dialog(fixture), [&] {
        QVERIFY(!window.Registry().contains(QStringLiteral("127.0.0.8")));
        QVERIFY(window.Registry().contains(QStringLiteral("127.0.0.5")));
        QCOMPARE(log.Count(QStringLiteral("Search device")), 1);
        // Two searches answered by the same server: it is listed once.
        AnswerSearch(fixture, QStringLiteral("127.0.0.7"), QStringLiteral("PS-Seven"));
        QTRY_VERIFY(window.Registry().contains(QStringLiteral("127.0.0.7")));
        AnswerSearch(fixture, QStringLiteral("127.0.0.7"), QStringLiteral("PS-Seven"));
        QVERIFY(WaitForInputState(fixture));
        QCOMPARE(log.Count(QStringLiteral("Search device")), 4);
        auto *address = DialogChild<QComboBox>(fixture, "cbbIp");
        QCOMPARE(address->count(), 1);
        QCOMPARE(address->currentText(), QStringLiteral("127.0.0.7"));
        QCOMPARE(DialogChild<QLineEdit>(fixture, "leUserName")->text(), QStringLiteral("admin"));
        QCOMPARE(DialogChild<QLineEdit>(fixture, "lePassword")->text(), DefaultDevicePassword());
        const int loginsBefore = LoggedRequests(fixture.Servers().StandardError(), QStringLiteral("127.0.0.7"), Login);
        QCOMPARE(loginsBefore, 0);
        DialogChild<QPushButton>(fixture, "okButton")->click();
        drove = true;
    });
    fixture.Button("btnAdd")->click();
    QVERIFY(drove);
    QVERIFY(!QTest::currentTestFailed());

    // No more searches once the countdown is over.
    QTest::qWait(1200);
    QCOMPARE(log.Count(QStringLiteral("Search device")), 4);
    QCOMPARE(ConfigGroups(fixture.ConfigPath()), (QStringList{QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.7")}));
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.7/device")), QStringLiteral("PS-Seven"));
    QCOMPARE(fixture.Table()->rowCount(), 2);
    QCOMPARE(window.Table().RowOfIp(QStringLiteral("127.0.0.7")), 1);
    QVERIFY(window.Registry().find(QStringLiteral("127.0.0.7"))->saved);
    QTRY_COMPARE(LoggedRequests(fixture.Servers().StandardError(), QStringLiteral("127.0.0.7"), Login), 1);
    // The login succeeded: the server's state replies follow.
    QTRY_COMPARE_WITH_TIMEOUT(int(window.Registry().find(QStringLiteral("127.0.0.7"))->state), int(Free), 6000);
    QCOMPARE(LoggedRequests(fixture.Servers().StandardError(), QStringLiteral("127.0.0.7"), Login), 1);
}

// Cancel in the input state: no row, no group, no login; the found server stays found
// (until the next Add) and no further search goes out.
void TestDeviceEditing::addCancelledAtInputAddsNothing()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), "[127.0.0.5]\nip=127.0.0.5\ndevice=PS-Five\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.7"}])"), QString());
    ZarnVirtualUSB &window = fixture.Window();
    const QByteArray configBefore = ReadFileBytes(fixture.ConfigPath());
    LogRecorder log;
    bool drove = false;
    DriveWhenShown(&Dialog(fixture), [&] {
        AnswerSearch(fixture, QStringLiteral("127.0.0.7"), QStringLiteral("PS-Seven"));
        QVERIFY(WaitForInputState(fixture));
        QCOMPARE(DialogChild<QComboBox>(fixture, "cbbIp")->currentText(), QStringLiteral("127.0.0.7"));
        DialogChild<QPushButton>(fixture, "cancelButton")->click();
        drove = true;
    });
    fixture.Button("btnAdd")->click();
    QVERIFY(drove);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!Dialog(fixture).isVisible());

    QTest::qWait(1200);
    QCOMPARE(log.Count(QStringLiteral("Search device")), 4);
    QCOMPARE(fixture.Table()->rowCount(), 1);
    QCOMPARE(ReadFileBytes(fixture.ConfigPath()), configBefore);
    const DeviceInfo *found = window.Registry().find(QStringLiteral("127.0.0.7"));
    QVERIFY(found);
    QVERIFY(!found->saved);
    QCOMPARE(found->device, QStringLiteral("PS-Seven"));
    QCOMPARE(LoggedRequests(fixture.Servers().StandardError(), QStringLiteral("127.0.0.7"), Login), 0);
}

void TestDeviceEditing::addOfAddedServerKeepsOneRow()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), kThreeGroups));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    DriveWhenShown(&Dialog(fixture), [&] {
        QVERIFY(WaitForInputState(fixture));
        DialogChild<QComboBox>(fixture, "cbbIp")->setEditText(QStringLiteral("127.0.0.5"));
        DialogChild<QLineEdit>(fixture, "leUserName")->setText(QStringLiteral("guest"));
        DialogChild<QPushButton>(fixture, "okButton")->click();
    });
    fixture.Button("btnAdd")->click();
    QVERIFY(!QTest::currentTestFailed());

    QCOMPARE(fixture.Table()->rowCount(), 3);
    QCOMPARE(int(fixture.Window().Registry().size()), 3);
    QCOMPARE(ConfigGroups(fixture.ConfigPath()).size(), 3);
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.5/userName")), QStringLiteral("guest"));
    // Rows and records stay one to one: deleting the server's row leaves no row behind it.
    fixture.Table()->setCurrentCell(1, 0);
    fixture.Button("btnDel")->click();
    QCOMPARE(fixture.Window().Table().RowOfIp(QStringLiteral("127.0.0.5")), -1);
    QCOMPARE(fixture.Table()->rowCount(), 2);
}

void TestDeviceEditing::addTypedAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("blanks trimmed") << QStringLiteral(" 10.0.0.7 ") << QStringLiteral("10.0.0.7");
    QTest::newRow("three parts refused") << QStringLiteral("10.0.0") << QString();
    QTest::newRow("part above 255 refused") << QStringLiteral("10.0.0.256") << QString();
}

void TestDeviceEditing::addTypedAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    WindowFixture fixture;
    bool stayedOpen = false;
    DriveWhenShown(&Dialog(fixture), [&] {
        QVERIFY(WaitForInputState(fixture));
        DialogChild<QComboBox>(fixture, "cbbIp")->setEditText(typed);
        DialogChild<QPushButton>(fixture, "okButton")->click();
        QTest::qWait(100);
        stayedOpen = Dialog(fixture).isVisible();
        if (stayedOpen)
            QVERIFY(DialogChild<QLabel>(fixture, "lbAddressError")->isVisible());
    });
    fixture.Button("btnAdd")->click();
    QVERIFY(!QTest::currentTestFailed());

    QCOMPARE(stayedOpen, stored.isEmpty());
    QCOMPARE(ConfigGroups(fixture.ConfigPath()), stored.isEmpty() ? QStringList() : QStringList{stored});
    QCOMPARE(fixture.Table()->rowCount(), stored.isEmpty() ? 0 : 1);
    if (!stored.isEmpty()) {
        QCOMPARE(fixture.Table()->item(0, 2)->text(), stored);
        QCOMPARE(ConfigValue(fixture.ConfigPath(), stored + QStringLiteral("/ip")), stored);
    }
}

void TestDeviceEditing::deleteMiddleRow()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), kThreeGroups));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    ZarnVirtualUSB &window = fixture.Window();
    const bool privateStore = qEnvironmentVariableIntValue("ZARN_PRIVATE_SECRET_STORE") == 1;
    QString storedMiddle;
    if (privateStore) {
        // A password of its own for the middle server, kept in the secret store.
        window.Registry().find(QStringLiteral("127.0.0.5"))->password = QStringLiteral("Middle-Secret-51");
        window.Table().SpinBoxAt(1)->setValue(77);
        storedMiddle = ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.5/password"));
        QVERIFY(storedMiddle.startsWith(QLatin1String(kProtectedMarker)));
        QCOMPARE(UnprotectPassword(storedMiddle), QStringLiteral("Middle-Secret-51"));
    }

    fixture.Table()->setCurrentCell(1, 0);
    fixture.Button("btnDel")->click();

    QCOMPARE(fixture.Table()->rowCount(), 2);
    QCOMPARE(fixture.Table()->item(0, 2)->text(), QStringLiteral("127.0.0.4"));
    QCOMPARE(fixture.Table()->item(1, 2)->text(), QStringLiteral("127.0.0.6"));
    QCOMPARE(ConfigGroups(fixture.ConfigPath()), (QStringList{QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.6")}));
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.6/device")), QStringLiteral("PS-Six"));
    QVERIFY(!window.Registry().contains(QStringLiteral("127.0.0.5")));
    QCOMPARE(int(window.Registry().size()), 2);
    if (!privateStore)
        QSKIP("no private secret store: the removal of the secret is not checked");
    QCOMPARE(UnprotectPassword(storedMiddle), DefaultDevicePassword());
}

void TestDeviceEditing::deleteWithoutCurrentRow()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), kThreeGroups));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    fixture.Table()->setCurrentCell(-1, -1);
    QStringList texts;
    {
        ModalBoxCloser closer;
        fixture.Button("btnDel")->click();
        texts = closer.Texts();
    }
    QCOMPARE(texts, QStringList{QStringLiteral("Please select a device.")});
    QCOMPARE(fixture.Table()->rowCount(), 3);
    QCOMPARE(ConfigGroups(fixture.ConfigPath()).size(), 3);
}

void TestDeviceEditing::setInfoRewritesPasswordAndLogsIn()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), "[127.0.0.4]\nip=127.0.0.4\ndevice=PS-Four\n"
                                             "[127.0.0.5]\nip=127.0.0.5\ndevice=PS-Five\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.5", "Accounts": {"keeper": "Set-Info-Secret-9"}}])"),
             QString());
    ZarnVirtualUSB &window = fixture.Window();
    QTableWidget *table = fixture.Table();
    const QString newPassword = QStringLiteral("Set-Info-Secret-9");
    // The start-up language change reaches the dialog first, as it does before a user can click.
    QTest::qWait(50);

    DriveWhenShown(&Dialog(fixture), [&] {
        QCOMPARE(Dialog(fixture).windowTitle(), QStringLiteral("Set Info"));
        QVERIFY(!DialogChild<QComboBox>(fixture, "cbbIp")->isVisible());
        DialogChild<QLineEdit>(fixture, "leUserName")->setText(QStringLiteral("keeper"));
        DialogChild<QLineEdit>(fixture, "lePassword")->setText(newPassword);
        DialogChild<QPushButton>(fixture, "okButton")->click();
    });
    // Whatever column is double-clicked, the row's server is edited.
    Q_EMIT table->doubleClicked(table->model()->index(1, 3));
    QVERIFY(!QTest::currentTestFailed());

    const DeviceInfo *record = window.Registry().find(QStringLiteral("127.0.0.5"));
    QCOMPARE(record->userName, QStringLiteral("keeper"));
    QCOMPARE(record->password, newPassword);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(window.Table().RowOfIp(QStringLiteral("127.0.0.5")), 1);
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.5/userName")), QStringLiteral("keeper"));
    const QByteArray file = ReadFileBytes(fixture.ConfigPath());
    QVERIFY(!file.contains(newPassword.toUtf8()));
    QVERIFY(!file.contains(newPassword.toUtf8().toBase64()));
    // Only the new account opens this server: a login with it leads to state replies.
    QTRY_COMPARE(LoggedRequests(fixture.Servers().StandardError(), QStringLiteral("127.0.0.5"), Login), 1);
    QTRY_COMPARE_WITH_TIMEOUT(int(record->state), int(Free), 6000);

    if (qEnvironmentVariableIntValue("ZARN_PRIVATE_SECRET_STORE") != 1)
        QSKIP("the stored form of the new password is checked only with the private secret store "
              "(run under scripts/with-secret-store.sh)");
    const QString stored = ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.5/password"));
    QVERIFY(stored.startsWith(QLatin1String(kProtectedMarker)));
    QCOMPARE(UnprotectPassword(stored), newPassword);
}

// A command clicks a row's button from inside the event loop of any open dialog; on a row
// whose login failed that asks for Set Info, whose one dialog is already open for another
// server. Taken over, it would show (and on OK store and send) that server's account.
void TestDeviceEditing::openSetInfoKeepsItsServerWhenAnotherRowAsks()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), "[127.0.0.4]\nip=127.0.0.4\ndevice=PS-Four\nuserName=four-user\n"
                                             "[127.0.0.5]\nip=127.0.0.5\ndevice=PS-Five\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.5", "Accounts": {"keeper": "Other-Secret-7"}}])"),
             QString());
    ZarnVirtualUSB &window = fixture.Window();
    const QString edited = QStringLiteral("127.0.0.4");
    const QString failed = QStringLiteral("127.0.0.5");
    QTRY_COMPARE_WITH_TIMEOUT(int(window.Registry().find(failed)->state), int(LoginFailed), 8000);

    QString shownServer;
    QString shownUser;
    DriveWhenShown(&Dialog(fixture), [&] {
        window.Table().OperateButtonAt(window.Table().RowOfIp(failed))->click();
        shownServer = DialogChild<QLabel>(fixture, "lbServer")->text();
        shownUser = DialogChild<QLineEdit>(fixture, "leUserName")->text();
        DialogChild<QPushButton>(fixture, "okButton")->click();
    });
    Q_EMIT fixture.Table()->doubleClicked(fixture.Table()->model()->index(window.Table().RowOfIp(edited), 0));
    QVERIFY(!QTest::currentTestFailed());

    QVERIFY2(shownServer.contains(edited), qPrintable(shownServer));
    QCOMPARE(shownUser, QStringLiteral("four-user"));
    QCOMPARE(window.Registry().find(edited)->userName, QStringLiteral("four-user"));
    QCOMPARE(ConfigValue(fixture.ConfigPath(), edited + QStringLiteral("/userName")), QStringLiteral("four-user"));
}

void TestDeviceEditing::searchCountdownLeavesSetInfoOpen()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), "[127.0.0.5]\nip=127.0.0.5\ndevice=PS-Five\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    // An Add closed while it still searches: its countdown goes on.
    DriveWhenShown(&Dialog(fixture), [&] { Dialog(fixture).reject(); });
    fixture.Button("btnAdd")->click();

    bool stillEditing = false;
    DriveWhenShown(&Dialog(fixture), [&] {
        DialogChild<QLineEdit>(fixture, "leUserName")->setText(QStringLiteral("typed-user"));
        // Past the countdown's last tick.
        QTest::qWait(4500);
        stillEditing = Dialog(fixture).IsEditState() && !DialogChild<QComboBox>(fixture, "cbbIp")->isVisible() &&
                       DialogChild<QLineEdit>(fixture, "leUserName")->text() == QStringLiteral("typed-user");
    });
    Q_EMIT fixture.Table()->doubleClicked(fixture.Table()->model()->index(0, 0));
    QVERIFY(stillEditing);
}

QTEST_MAIN(TestDeviceEditing)
#include "tst_DeviceEditing.moc"
