// Every way the built program ends gives back what this computer holds: the server shows
// the device free once the program is gone, within a bound. The program runs as a user runs
// it, on a virtual display with a notification area, beside the emulator's servers; a probe
// plugin (tests/window/startupprobe) closes its window or picks from its icon's menu as a
// user would and answers its boxes; a session manager of the test's own logs the user out.

#include "tests/system/SystemSite.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

// Closing waits about two seconds for the servers; the USB client's drop-all and the
// client's own end come after.
constexpr int kEndWithinMs = 10000;

} // namespace

class TestSystemEnding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void endingGivesBack_data();
    void endingGivesBack();
    void boxClosedWhileInTrayDoesNotEnd();
    void backgroundStartWaitsInTheTray();

private:
    void WriteSettings(bool closeToTray);
    // Waits for the window, unless the arguments start it hidden.
    void Start(QProcess &program, const QString &probeLog, const QStringList &environment = {},
               const QStringList &arguments = {});
    static bool ShownWindow(const QString &probeLog, const QString &className);
    static void Do(const QString &probeLog, const QString &action);
    // Runs the built program as a command for the running one; its exit code and what it said.
    QPair<int, QString> Command(const QStringList &arguments);
    void Connect(const QString &ip);
    QString Holder(const QString &ip) const;
    void VerifyEndedAndFree(QProcess &program, const QStringList &servers);

    SystemSite site;
    QProcess notificationArea;
    QTemporaryDir work;
    int started = 0;
};

void TestSystemEnding::initTestCase()
{
    site = SystemSite::FromEnvironment();
    QVERIFY2(site.Missing().isEmpty(), qPrintable(site.Missing().join(QLatin1Char(' '))));
    QVERIFY(site.servers.size() >= 2);
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (qEnvironmentVariableIsEmpty("DISPLAY") || trayer.isEmpty())
        QSKIP("needs a display and trayer (scripts/install-deps.sh)");
    notificationArea.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top")});
    QVERIFY(notificationArea.waitForStarted(5000));
    // The program looks for a notification area once, at start.
    QTest::qWait(1500);
}

void TestSystemEnding::cleanupTestCase()
{
    notificationArea.kill();
    notificationArea.waitForFinished(3000);
}

void TestSystemEnding::WriteSettings(bool closeToTray)
{
    // The program's data folder, as it finds it (XDG_DATA_HOME may move it).
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/ZarnVirtualUSB/Resource/config.ini");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Settings/language"), 0);
    settings.setValue(QStringLiteral("Settings/closeToTray"), closeToTray);
    for (int i = 0; i < site.servers.size(); ++i) {
        const QString &ip = site.servers[i];
        settings.beginGroup(ip);
        settings.setValue(QStringLiteral("userName"), QStringLiteral("admin"));
        // Named after its hub: our USB client finds the device by that name.
        settings.setValue(QStringLiteral("device"), QStringLiteral("PS-%1").arg(i + 1));
        settings.setValue(QStringLiteral("ip"), ip);
        settings.setValue(QStringLiteral("time"), QStringLiteral("300"));
        settings.endGroup();
    }
    settings.sync();
}

void TestSystemEnding::Start(QProcess &program, const QString &probeLog, const QStringList &environment,
                             const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(ZARN_STARTUP_PROBE_PLUGINS));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("zarnstartupprobe:") + probeLog);
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    // In a session of its own, as from a terminal: a signal to its group reaches the program
    // and its USB client at once, as Ctrl-C there does (setsid execs in the same process).
    program.start(QStringLiteral("setsid"), QStringList{QStringLiteral(ZARN_PROGRAM)} + arguments);
    QVERIFY(program.waitForStarted(5000));
    if (arguments.contains(QStringLiteral("--background")))
        return;
    QVERIFY2(QTest::qWaitFor([&] { return ShownWindow(probeLog, QStringLiteral("ZarnVirtualUSB")); }, 30000),
             "the window did not show");
}

bool TestSystemEnding::ShownWindow(const QString &probeLog, const QString &className)
{
    QFile file(probeLog);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object[QStringLiteral("event")] == QStringLiteral("show") && object[QStringLiteral("class")] == className)
            return true;
    }
    return false;
}

void TestSystemEnding::Do(const QString &probeLog, const QString &action)
{
    QFile file(probeLog + QStringLiteral(".do"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(action.toUtf8() + '\n');
}

QPair<int, QString> TestSystemEnding::Command(const QStringList &arguments)
{
    QProcess command;
    command.start(QStringLiteral(ZARN_PROGRAM), arguments);
    if (!command.waitForStarted(5000) || !command.waitForFinished(60000))
        return {-1, QString()};
    return {command.exitCode(), QString::fromUtf8(command.readAllStandardError())};
}

void TestSystemEnding::Connect(const QString &ip)
{
    // The stored servers log in first.
    QPair<int, QString> run;
    const bool connected = QTest::qWaitFor([&] {
        run = Command({QStringLiteral("--connect"), ip, QStringLiteral("--wait")});
        return run.first == 0;
    }, 30000);
    QVERIFY2(connected, qPrintable(run.second));
    QCOMPARE(Holder(ip), site.localIp);
}

QString TestSystemEnding::Holder(const QString &ip) const
{
    return StateField(EmulatorCommand(site.emulatorSocket, QStringLiteral("state ") + ip), QStringLiteral("holder"));
}

void TestSystemEnding::VerifyEndedAndFree(QProcess &program, const QStringList &servers)
{
    const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(kEndWithinMs);
    if (!ended) {
        program.kill();
        program.waitForFinished(3000);
    }
    QVERIFY2(ended, "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    for (const QString &ip : servers)
        QCOMPARE(StateField(EmulatorCommand(site.emulatorSocket, QStringLiteral("state ") + ip), QStringLiteral("device")),
                 QStringLiteral("free"));
}

void TestSystemEnding::endingGivesBack_data()
{
    QTest::addColumn<bool>("closeToTray");
    QTest::addColumn<QString>("way"); // probe actions, "signal N", "group signal N" or "logout"
    QTest::newRow("window closed") << false << "close";
    QTest::newRow("closed to the tray, then Quit") << true << "close|tray Quit";
    QTest::newRow("SIGTERM") << false << "signal 15";
    QTest::newRow("SIGINT") << false << "signal 2";
    QTest::newRow("SIGHUP") << false << "signal 1";
    QTest::newRow("Ctrl-C in its terminal: SIGINT to the program and its USB client") << false << "group signal 2";
    QTest::newRow("SIGTERM while in the tray") << true << "close|signal 15";
    QTest::newRow("logout") << false << "logout";
    QTest::newRow("logout, close to tray on") << true << "logout";
    QTest::newRow("logout while in the tray") << true << "close|logout";
}

void TestSystemEnding::endingGivesBack()
{
    QFETCH(bool, closeToTray);
    QFETCH(QString, way);
    WriteSettings(closeToTray);
    const QString held = site.servers.first();

    QProcess sessionManager;
    QStringList environment;
    if (way.contains(QStringLiteral("logout"))) {
        sessionManager.start(QStringLiteral(ZARN_SESSION_MANAGER), QStringList());
        QVERIFY(sessionManager.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor([&] { return sessionManager.canReadLine(); }, 5000));
        environment << QString::fromUtf8(sessionManager.readLine().trimmed());
        QVERIFY2(environment.first().startsWith(QStringLiteral("SESSION_MANAGER=")), qPrintable(environment.first()));
    }
    const QString probeLog = work.filePath(QStringLiteral("probe-%1.log").arg(++started));
    QProcess program;
    Start(program, probeLog, environment);
    Connect(held);

    QString managerSaid;
    for (const QString &step : way.split(QLatin1Char('|'))) {
        if (step.startsWith(QStringLiteral("signal ")))
            QCOMPARE(::kill(pid_t(program.processId()), step.mid(7).toInt()), 0);
        else if (step.startsWith(QStringLiteral("group signal ")))
            QCOMPARE(::kill(-pid_t(program.processId()), step.mid(13).toInt()), 0);
        else if (step == QStringLiteral("logout")) {
            QVERIFY(QTest::qWaitFor([&] {
                managerSaid += QString::fromUtf8(sessionManager.readAll());
                return managerSaid.contains(QStringLiteral("REGISTERED"));
            }, 10000));
            sessionManager.write("logout\n");
            QVERIFY2(QTest::qWaitFor([&] {
                managerSaid += QString::fromUtf8(sessionManager.readAll());
                return managerSaid.contains(QStringLiteral("SAVE-DONE"));
            }, kEndWithinMs), qPrintable(managerSaid));
        } else {
            Do(probeLog, step);
            QTest::qWait(500);
            // Closed to the tray, the program runs on and holds the device.
            if (step == QStringLiteral("close") && closeToTray) {
                QCOMPARE(program.state(), QProcess::Running);
                QCOMPARE(Holder(held), site.localIp);
            }
        }
    }
    VerifyEndedAndFree(program, {held});
    if (sessionManager.state() != QProcess::NotRunning) {
        managerSaid += QString::fromUtf8(sessionManager.readAll());
        sessionManager.closeWriteChannel();
        QVERIFY(sessionManager.waitForFinished(5000));
        managerSaid += QString::fromUtf8(sessionManager.readAll());
        // The logout went on: the program neither cancelled it nor failed to save.
        QVERIFY2(!managerSaid.contains(QStringLiteral("cancel=1")), qPrintable(managerSaid));
        QVERIFY2(!managerSaid.contains(QStringLiteral("success=0")), qPrintable(managerSaid));
    }
}

// With the window waiting in the notification area, a box that comes and goes is no end:
// the program runs on and holds its printers until Quit, which gives them back.
void TestSystemEnding::boxClosedWhileInTrayDoesNotEnd()
{
    WriteSettings(true);
    const QString held = site.servers.at(0);
    const QString lost = site.servers.at(1);
    const QString probeLog = work.filePath(QStringLiteral("probe-box.log"));
    QProcess program;
    Start(program, probeLog);
    Connect(held);
    Connect(lost);
    Do(probeLog, QStringLiteral("close"));
    QTest::qWait(500);

    // Another computer forces `lost` free: its box opens, and the probe presses OK.
    QVERIFY(EmulatorCommand(site.emulatorSocket,
                            QStringLiteral("force-notices %1 %2 1 PC-OTHER").arg(site.localIp, lost))
                .startsWith(QStringLiteral("OK")));
    QVERIFY2(QTest::qWaitFor([&] { return ShownWindow(probeLog, QStringLiteral("QMessageBox")); }, 10000),
             "no box showed");
    QTest::qWait(3000);
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(Holder(held), site.localIp);

    Do(probeLog, QStringLiteral("tray Quit"));
    VerifyEndedAndFree(program, {held});
}

// Started as at login: nothing shows, the icon waits in the notification area, its Open
// shows the window, and the program holds and gives back as always.
void TestSystemEnding::backgroundStartWaitsInTheTray()
{
    WriteSettings(false);
    const QString held = site.servers.first();
    const QString probeLog = work.filePath(QStringLiteral("probe-background.log"));
    QProcess program;
    Start(program, probeLog, {}, {QStringLiteral("--background")});
    Connect(held);
    QVERIFY(!ShownWindow(probeLog, QStringLiteral("ZarnVirtualUSB")));
    QVERIFY(!ShownWindow(probeLog, QStringLiteral("Splash")));

    Do(probeLog, QStringLiteral("tray Open ZarnVirtualUSB"));
    QVERIFY2(QTest::qWaitFor([&] { return ShownWindow(probeLog, QStringLiteral("ZarnVirtualUSB")); }, 5000),
             "the icon's Open did not show the window");
    Do(probeLog, QStringLiteral("tray Quit"));
    VerifyEndedAndFree(program, {held});
}

QTEST_GUILESS_MAIN(TestSystemEnding)
#include "tst_SystemEnding.moc"
