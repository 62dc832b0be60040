// The built program as a user starts it: what shows, in which order, one copy per
// computer, and a copy killed without warning never locks the user out. A probe plugin
// loaded into the unchanged program (tests/window/startupprobe) reports every window
// shown or hidden and answers each dialog as a user pressing OK would.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kWindowTitle = QStringLiteral("Halvane打印机服务器扫描工具 V1.0.25");

// The time a file was last written, once it has rested for a few tenths of a second: a
// program creates its settings file first and writes its contents a moment later.
QDateTime SettledModificationTime(const QString &path)
{
    QDateTime last = QFileInfo(path).lastModified();
    for (int quiet = 0, polls = 0; quiet < 3 && polls < 100; ++polls) {
        QTest::qWait(100);
        const QDateTime now = QFileInfo(path).lastModified();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    return last;
}

} // namespace

class TestWholeProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUpShowsSplashThenTheReadyWindow();
    void secondStartWarnsAndEnds();
    void backgroundStartsHidden();
    void qtOptionsStartTheWindow_data();
    void takenByAnotherIsTold_data();
    void takenByAnotherIsTold();
    void qtOptionsStartTheWindow();
    void startUpFailureWarnsAndEnds_data();
    void startUpFailureWarnsAndEnds();
    void killedInstanceDoesNotLockOut();
    void plantedClientIsNotRun();
    void foldersLeftOpenToTheGroupAreClosed();
    void plantedLogLinkIsNotWrittenThrough();
    void readOnlyDataFolderKeepsTheLogAtItsCap();
    void traceLinesOnlyWhenAsked_data();
    void traceLinesOnlyWhenAsked();
    void onX11NoOpenGlDriverIsLoaded();

private:
    // Starts the program; the probe writes what shows to `probeLog`. With `extraEnvironment`
    // ("NAME=value" entries) its log (standard error) is kept for the test to read.
    void Start(QProcess &program, const QString &probeLog, const QStringList &extraEnvironment = {},
               const QStringList &arguments = {});
    // The probe's lines about the program's own windows, as "event class" plus details.
    static QList<QJsonObject> Shown(const QString &probeLog);
    // Waits until the main window has shown.
    static bool WaitForWindow(QProcess &program, const QString &probeLog, int timeoutMs = 20000);
    static void Kill(QProcess &program);
    static QList<qint64> Children(qint64 pid);
    static bool Alive(qint64 pid);
    QString DataPath(const QString &name) const { return homePath + QStringLiteral("/.local/share/ZarnVirtualUSB/") + name; }
    QString ConfigPath() const { return DataPath(QStringLiteral("Resource/config.ini")); }
    // What the program showed, one "class|title|text" for each window.
    static QStringList ShownTexts(const QString &probeLog);

    QTemporaryDir home;
    QString homePath = home.path(); // the HOME of the next start
    QStringList launcher;           // a command the next start runs the program through
};

void TestWholeProgram::Start(QProcess &program, const QString &probeLog, const QStringList &extraEnvironment,
                             const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), homePath);
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(ZARN_STARTUP_PROBE_PLUGINS));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("zarnstartupprobe:") + probeLog);
    if (!extraEnvironment.isEmpty()) {
        // The program's log as a user sees it: not the test environment's logging rules.
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        environment.remove(QStringLiteral("ZARN_TRACE"));
        for (const QString &entry : extraEnvironment)
            environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    }
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(extraEnvironment.isEmpty() ? QProcess::ForwardedErrorChannel : QProcess::SeparateChannels);
    if (launcher.isEmpty())
        program.start(QStringLiteral(ZARN_PROGRAM), arguments);
    else
        program.start(launcher.first(), launcher.mid(1) + QStringList{QStringLiteral(ZARN_PROGRAM)} + arguments);
    launcher.clear();
    QVERIFY(program.waitForStarted(5000));
}

QList<QJsonObject> TestWholeProgram::Shown(const QString &probeLog)
{
    QList<QJsonObject> lines;
    QFile file(probeLog);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

bool TestWholeProgram::WaitForWindow(QProcess &program, const QString &probeLog, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        for (const QJsonObject &line : Shown(probeLog))
            if (line[QStringLiteral("event")] == QStringLiteral("show")
                && line[QStringLiteral("class")] == QStringLiteral("ZarnVirtualUSB"))
                return true;
        QTest::qWait(50);
    }
    return false;
}

QStringList TestWholeProgram::ShownTexts(const QString &probeLog)
{
    QStringList shown;
    for (const QJsonObject &line : Shown(probeLog))
        if (line[QStringLiteral("event")] == QStringLiteral("show"))
            shown << QStringList{line[QStringLiteral("class")].toString(), line[QStringLiteral("title")].toString(),
                                 line[QStringLiteral("text")].toString()}
                         .join(QLatin1Char('|'));
    return shown;
}

// The splash first, alone; then the window, titled, with its stored servers already listed.
// The first start copies our USB client out and gives it two seconds before going on.
void TestWholeProgram::startUpShowsSplashThenTheReadyWindow()
{
    QVERIFY(!QFile::exists(DataPath(QStringLiteral("Resource/vhui64.exe"))));
    QDir().mkpath(QFileInfo(ConfigPath()).absolutePath());
    QFile config(ConfigPath());
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[127.0.0.9]\ndevice=PS-Nine\nip=127.0.0.9\n");
    config.close();

    const QString probeLog = home.filePath(QStringLiteral("first.log"));
    QProcess program;
    Start(program, probeLog);
    QVERIFY(WaitForWindow(program, probeLog));
    Kill(program);

    QVERIFY(QFileInfo(DataPath(QStringLiteral("Resource/vhui64.exe"))).isExecutable());
    QStringList order;
    QJsonObject window;
    for (const QJsonObject &line : Shown(probeLog)) {
        const QString cls = line[QStringLiteral("class")].toString();
        if (cls == QStringLiteral("Splash") && line[QStringLiteral("event")] == QStringLiteral("show"))
            QVERIFY2(line[QStringLiteral("ms")].toInt() >= 2000, qPrintable(QString::number(line[QStringLiteral("ms")].toInt())));
        if (cls == QStringLiteral("Splash") || cls == QStringLiteral("ZarnVirtualUSB")
            || cls == QStringLiteral("QMessageBox") || line[QStringLiteral("event")] == QStringLiteral("loaded"))
            order << line[QStringLiteral("event")].toString() + QLatin1Char(' ') + cls;
        if (cls == QStringLiteral("Splash") && line[QStringLiteral("event")] == QStringLiteral("show"))
            QCOMPARE(line[QStringLiteral("title")].toString(), kWindowTitle);
        if (cls == QStringLiteral("ZarnVirtualUSB") && line[QStringLiteral("event")] == QStringLiteral("show"))
            window = line;
    }
    QCOMPARE(order,
             QStringList({QStringLiteral("loaded "), QStringLiteral("show Splash"), QStringLiteral("hide Splash"),
                          QStringLiteral("show ZarnVirtualUSB")}));
    QCOMPARE(window[QStringLiteral("title")].toString(), kWindowTitle);
    QCOMPARE(window[QStringLiteral("rows")].toInt(), 1);
}

// The second copy says so, in English, and ends with status 0 once the user presses OK,
// before its own start-up (no splash, no window, no settings written); the first runs on,
// and its window, hidden as in the notification area, comes forward.
void TestWholeProgram::secondStartWarnsAndEnds()
{
    QFile::remove(ConfigPath());
    const QString firstLog = home.filePath(QStringLiteral("first.log"));
    QProcess first;
    Start(first, firstLog);
    QVERIFY(WaitForWindow(first, firstLog));
    QTRY_VERIFY(QFile::exists(ConfigPath()));
    QFile actions(firstLog + QStringLiteral(".do"));
    QVERIFY(actions.open(QIODevice::WriteOnly | QIODevice::Append));
    actions.write("hide\n");
    actions.close();
    const auto windowEvents = [&firstLog] {
        QStringList events;
        for (const QJsonObject &line : Shown(firstLog))
            if (line[QStringLiteral("class")] == QStringLiteral("ZarnVirtualUSB"))
                events << line[QStringLiteral("event")].toString();
        return events;
    };
    QTRY_COMPARE(windowEvents().value(windowEvents().size() - 1), QStringLiteral("hide"));
    const int eventsHidden = windowEvents().size();
    const QDateTime written = SettledModificationTime(ConfigPath());

    const QString probeLog = home.filePath(QStringLiteral("second.log"));
    QProcess second;
    Start(second, probeLog);
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(ShownTexts(probeLog), QStringList({QStringLiteral("QMessageBox|Warning|Application is alreadly running!")}));
    QCOMPARE(first.state(), QProcess::Running);
    QTRY_COMPARE(windowEvents().mid(eventsHidden), QStringList({QStringLiteral("show")}));
    QCOMPARE(QFileInfo(ConfigPath()).lastModified(), written);
    Kill(first);
}

// As at login: no splash and no window, but the program runs, the command line reaches it,
// and a second start brings its window forward.
void TestWholeProgram::backgroundStartsHidden()
{
    const QString probeLog = home.filePath(QStringLiteral("background.log"));
    QProcess program;
    Start(program, probeLog, {}, {QStringLiteral("--background")});
    QProcess list;
    list.setProcessEnvironment(program.processEnvironment());
    const bool answered = QTest::qWaitFor([&] {
        list.start(QStringLiteral(ZARN_PROGRAM), {QStringLiteral("--list")});
        return list.waitForFinished(10000) && list.exitCode() == 0;
    }, 20000);
    const QStringList shownHidden = ShownTexts(probeLog);
    const bool aloneAgain = QTest::qWaitFor([&] {
        QProcess second;
        Start(second, home.filePath(QStringLiteral("background-second.log")));
        return second.waitForFinished(15000) && WaitForWindow(program, probeLog, 3000);
    }, 20000);
    Kill(program);
    QVERIFY2(answered, list.readAllStandardError().constData());
    QCOMPARE(shownHidden, QStringList());
    QVERIFY2(aloneAgain, "the window did not come forward");
}

// Launchers and a desktop's session restore pass Qt's own options: they go to the window,
// which starts and takes them.
void TestWholeProgram::qtOptionsStartTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-style Fusion") << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion")};
    QTest::newRow("-platform offscreen") << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    QTest::newRow("-session 1234abcd") << QStringList{QStringLiteral("-session"), QStringLiteral("1234abcd")};
    QTest::newRow("--style=Fusion -reverse") << QStringList{QStringLiteral("--style=Fusion"), QStringLiteral("-reverse")};
}

void TestWholeProgram::qtOptionsStartTheWindow()
{
    QFETCH(QStringList, arguments);
    const QString probeLog = home.filePath(QStringLiteral("qt-options-%1.log").arg(qHash(QString::fromUtf8(QTest::currentDataTag()))));
    QFile::remove(probeLog);
    QProcess program;
    Start(program, probeLog, {}, arguments);
    const bool shown = WaitForWindow(program, probeLog);
    Kill(program);
    QVERIFY2(shown, "the window did not start");
}

// Another user's window on this computer holds the port the servers answer to, or our USB
// client's channel: the window starts all the same and says why it cannot work.
void TestWholeProgram::takenByAnotherIsTold_data()
{
    QTest::addColumn<bool>("port"); // else the channel
    QTest::addColumn<QString>("text");
    QTest::newRow("UDP port 7778")
        << true
        << "UDP port 7778, where the servers answer, is taken by another program (perhaps ZarnVirtualUSB of "
           "another user of this computer): this window gets no answers and shows every server Offline until "
           "that program ends.";
    QTest::newRow("the USB client's channel")
        << false
        << "The USB client's channel /tmp/vhclient belongs to another user of this computer (perhaps their "
           "ZarnVirtualUSB runs): no printer can be attached here for you until it ends.";
}

void TestWholeProgram::takenByAnotherIsTold()
{
    QFETCH(bool, port);
    QFETCH(QString, text);
    QUdpSocket taken;
    const QByteArray channel("/tmp/vhclient");
    if (port) {
        QVERIFY(taken.bind(QHostAddress::AnyIPv4, 7778, QUdpSocket::DontShareAddress));
    } else {
        if (::geteuid() != 0)
            QSKIP("needs root, to make a channel of another user");
        // The USB client of a program killed before ends by itself soon after and takes its
        // channel away: it must be gone, or its end would take away this one too.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QString::fromLatin1(channel)), 10000);
        QVERIFY(::mkfifo(channel.constData(), 0600) == 0);
        QVERIFY(::chown(channel.constData(), 65534, 65534) == 0);
    }
    const auto removeChannel = qScopeGuard([&] {
        if (!port)
            ::unlink(channel.constData());
    });
    const QString probeLog = home.filePath(QStringLiteral("taken-%1.log").arg(port));
    QProcess program;
    Start(program, probeLog);
    const bool told = QTest::qWaitFor(
        [&] { return ShownTexts(probeLog).contains(QStringLiteral("QMessageBox|Warning|") + text); }, 20000);
    const bool shown = WaitForWindow(program, probeLog, 1000);
    Kill(program);
    QVERIFY2(told, qPrintable(ShownTexts(probeLog).join(QLatin1Char('\n'))));
    QVERIFY(shown);
}

void TestWholeProgram::Kill(QProcess &program)
{
    if (program.state() != QProcess::NotRunning) {
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished(5000);
    }
}

// A start that cannot make its folders or copy out our USB client says so and ends with
// status 0 when the user presses OK, before the splash.
void TestWholeProgram::startUpFailureWarnsAndEnds_data()
{
    QTest::addColumn<QString>("blocker");   // made a file, so nothing can be made there
    QTest::addColumn<QString>("clientLink"); // the client's path, made a link to nowhere
    QTest::addColumn<QString>("text");
    QTest::newRow("data folder") << "" << "" << "Failed to create path.";
    QTest::newRow("client folder") << "Resource" << "" << "Failed to create path.";
    QTest::newRow("client not copied") << "" << "Resource/vhui64.exe" << "Program file is missing, please download again.";
}

void TestWholeProgram::startUpFailureWarnsAndEnds()
{
    QFETCH(QString, blocker);
    QFETCH(QString, clientLink);
    QFETCH(QString, text);
    homePath = home.filePath(QString::number(qHash(QString::fromUtf8(QTest::currentDataTag()))));
    const auto restore = qScopeGuard([&] { homePath = home.path(); });
    QVERIFY(QDir().mkpath(homePath + QStringLiteral("/.local/share")));
    if (clientLink.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(DataPath(blocker))).absolutePath()));
        QFile file(QDir::cleanPath(DataPath(blocker)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(DataPath(clientLink)).absolutePath()));
        QVERIFY(QFile::link(homePath + QStringLiteral("/no-such-folder/client"), DataPath(clientLink)));
    }

    const QString probeLog = homePath + QStringLiteral("/failed.log");
    QProcess program;
    Start(program, probeLog);
    QVERIFY(program.waitForFinished(15000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(ShownTexts(probeLog), QStringList({QStringLiteral("QMessageBox|Warning|") + text}));
}

void TestWholeProgram::killedInstanceDoesNotLockOut()
{
    QProcess first;
    Start(first, home.filePath(QStringLiteral("killed.log")));
    QVERIFY(WaitForWindow(first, home.filePath(QStringLiteral("killed.log"))));
    Kill(first);

    QProcess next;
    Start(next, home.filePath(QStringLiteral("next.log")));
    QVERIFY2(WaitForWindow(next, home.filePath(QStringLiteral("next.log"))), "a start after a killed instance did not get going");
    // Its USB client ends with it, though a killed program could not stop it.
    const QList<qint64> clients = Children(next.processId());
    QCOMPARE(clients.size(), 1);
    Kill(next);
    QTRY_VERIFY_WITH_TIMEOUT(!Alive(clients.first()), 5000);
}

// A client file that another user could have changed: the program says which file and why,
// and ends with status 0 once the user presses OK, without running it or going on.
void TestWholeProgram::plantedClientIsNotRun()
{
    const QString resource = home.filePath(QStringLiteral(".local/share/ZarnVirtualUSB/Resource"));
    QVERIFY(QDir().mkpath(resource));
    const QString client = resource + QStringLiteral("/vhui64.exe");
    QFile::remove(client);
    QFile planted(client);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/planted-ran\"\nexec sleep 30\n");
    planted.close();
    QVERIFY(planted.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                   | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup));

    const QString probeLog = home.filePath(QStringLiteral("planted.log"));
    QProcess program;
    Start(program, probeLog);
    const bool ended = program.waitForFinished(15000);
    Kill(program);
    const bool ran = QFile::exists(resource + QStringLiteral("/planted-ran"));
    QFile::remove(client);
    QVERIFY(ended);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!ran);

    QCOMPARE(ShownTexts(probeLog),
             QStringList(
                 {QStringLiteral("QMessageBox|Warning|The program file %1 is not started: other users can change %1.")
                      .arg(client)}));
}

// A link planted as the log file: the program runs on, writes nothing through it and says
// once why its log is not written.
void TestWholeProgram::plantedLogLinkIsNotWrittenThrough()
{
    const QString logPath = DataPath(QStringLiteral("ZarnVirtualUSB.log"));
    QVERIFY(QDir().mkpath(QFileInfo(logPath).absolutePath()));
    QFile::remove(logPath);
    const QString victim = home.filePath(QStringLiteral("victim.txt"));
    QFile target(victim);
    QVERIFY(target.open(QIODevice::WriteOnly) && target.write("the user's own file\n") > 0);
    target.close();
    QVERIFY(QFile::link(victim, logPath));

    const QString probeLog = home.filePath(QStringLiteral("planted-log.log"));
    QProcess program;
    Start(program, probeLog, {QStringLiteral("ZARN_TRACE=1")});
    const bool shown = WaitForWindow(program, probeLog);
    QTest::qWait(2500); // a poll tick's lines too
    Kill(program);
    const QString log = QString::fromUtf8(program.readAllStandardError());
    const bool stillLink = QFileInfo(logPath).isSymLink();
    QFile::remove(logPath);
    QVERIFY(shown);
    QVERIFY(stillLink);
    QFile after(victim);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("the user's own file\n"));
    QCOMPARE(log.count(QStringLiteral("is no longer written: it is a link or has another name")), 1);
}

// A data folder that allows no renaming: the log cannot make room for more, so it stops at
// its cap (instead of growing on) and says so once.
void TestWholeProgram::readOnlyDataFolderKeepsTheLogAtItsCap()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("needs setpriv (Debian package util-linux)");
    const QString data = DataPath(QString());
    const QString logPath = DataPath(QStringLiteral("ZarnVirtualUSB.log"));
    QVERIFY(QDir().mkpath(data));
    QFile::remove(logPath + QStringLiteral(".1"));
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray filler(99, 'f');
    constexpr qint64 cap = 1024 * 1024;
    while (log.size() + 100 <= cap - 300)
        log.write(filler + '\n');
    log.close();
    QVERIFY(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const QString probeLog = home.filePath(QStringLiteral("read-only.log"));
    QProcess program;
    // Root may rename in any folder: the program runs as another user would, without that.
    launcher = QStringList{setpriv, QStringLiteral("--bounding-set=-dac_override,-dac_read_search")};
    Start(program, probeLog, {QStringLiteral("ZARN_TRACE=1")});
    const bool shown = WaitForWindow(program, probeLog);
    QTest::qWait(2500); // a poll tick's trace lines too
    Kill(program);
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString stderrText = QString::fromUtf8(program.readAllStandardError());
    QVERIFY(shown);
    const qint64 size = QFileInfo(logPath).size();
    QVERIFY2(size <= cap && size > cap - 300, qPrintable(QString::number(size)));
    QVERIFY(!QFileInfo::exists(logPath + QStringLiteral(".1")));
    QCOMPARE(stderrText.count(QStringLiteral("is no longer written: it reached its limit")), 1);
    QFile::remove(logPath);
}

// Folders an earlier start made under a umask of 002: the program closes them and runs on.
void TestWholeProgram::foldersLeftOpenToTheGroupAreClosed()
{
    const QString data = home.filePath(QStringLiteral(".local/share/ZarnVirtualUSB"));
    const QString resource = data + QStringLiteral("/Resource");
    QVERIFY(QDir().mkpath(resource));
    const QFileDevice::Permissions groupOpen = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(data, groupOpen));
    QVERIFY(QFile::setPermissions(resource, groupOpen));

    QProcess program;
    Start(program, home.filePath(QStringLiteral("group-open.log")));
    const bool started = WaitForWindow(program, home.filePath(QStringLiteral("group-open.log")));
    Kill(program);
    QVERIFY2(started, "the program did not start with its folders open to the group");
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString &folder : {data, resource})
        QCOMPARE(QFileInfo(folder).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 ownerOnly);
}

void TestWholeProgram::traceLinesOnlyWhenAsked_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("traced");
    QTest::newRow("as started by a user") << QStringList{QStringLiteral("ZARN_UNUSED=1")} << false;
    QTest::newRow("ZARN_TRACE=1") << QStringList{QStringLiteral("ZARN_TRACE=1")} << true;
}

// Every poll writes trace lines for each request and reply; a user's run writes none of
// them, so the log does not grow by gigabytes a day. Asked for, they keep their form.
void TestWholeProgram::traceLinesOnlyWhenAsked()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, traced);
    // One added server that nobody answers: every poll tick sends it a request.
    QDir().mkpath(QFileInfo(ConfigPath()).absolutePath());
    QFile config(ConfigPath());
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[127.0.0.2]\ndevice=PS-Two\nip=127.0.0.2\n");
    config.close();

    const QString probeLog = home.filePath(QStringLiteral("trace-%1.log").arg(traced));
    QProcess program;
    Start(program, probeLog, environment);
    QVERIFY(WaitForWindow(program, probeLog));
    QTest::qWait(4500); // two poll ticks at least
    const QString log = QString::fromUtf8(program.readAllStandardError());
    Kill(program);

    // A trace line: "<Class::function>,<line>" and its values.
    const QRegularExpression trace(QStringLiteral("^RequestSender::SendUdp,\\d+ 3 127\\.0\\.0\\.2$"),
                                   QRegularExpression::MultilineOption);
    QCOMPARE(trace.match(log).hasMatch(), traced);
    // Event lines are written either way, and say what happened without the source's
    // function names and line numbers.
    QVERIFY2(log.contains(QStringLiteral("\nSetting up the window\n")), qPrintable(log.left(2000)));
    QVERIFY2(log.contains(QStringLiteral("\nLogin device : 127.0.0.2\n")), qPrintable(log.left(2000)));
    const QRegularExpression sourcePlace(QStringLiteral("^\\w+-[\\w:]+-\\d+"), QRegularExpression::MultilineOption);
    QVERIFY2(!sourcePlace.match(log).hasMatch(), qPrintable(sourcePlace.match(log).captured()));
}

// The window paints without OpenGL, so on X11 the system's GL driver must not be loaded:
// on a machine without a GPU that is a software renderer of tens of megabytes.
void TestWholeProgram::onX11NoOpenGlDriverIsLoaded()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("needs Xvfb (Debian package xvfb)");
    // A display of its own, which offers GLX as desktops do; it prints its number when ready.
    QProcess display;
    display.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    QVERIFY(display.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(display.canReadLine(), 10000);
    const QString displayName = QLatin1Char(':') + QString::fromLatin1(display.readLine().trimmed());

    qunsetenv("QT_XCB_GL_INTEGRATION"); // the program's own choice, not a test setting
    const QString probeLog = home.filePath(QStringLiteral("x11.log"));
    QProcess program;
    Start(program, probeLog,
          {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + displayName});
    const bool shown = WaitForWindow(program, probeLog);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    const QString mapped = maps.open(QIODevice::ReadOnly) ? QString::fromLatin1(maps.readAll()) : QString();
    Kill(program);
    display.kill();
    display.waitForFinished(5000);

    QVERIFY2(shown, qPrintable(QString::fromLocal8Bit(program.readAllStandardError()).left(2000)));
    QVERIFY(mapped.contains(QStringLiteral("libxcb")));
    // The GL dispatch libraries are linked in; a vendor's driver comes only with GLX in use.
    const QRegularExpression glDriver(QStringLiteral("/libGLX_\\w+\\.so\\S*|/dri/\\S+"));
    const QRegularExpressionMatch loaded = glDriver.match(mapped);
    QVERIFY2(!loaded.hasMatch(), qPrintable(loaded.captured()));
}

QList<qint64> TestWholeProgram::Children(qint64 pid)
{
    QList<qint64> children;
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &word : file.readAll().split(' '))
            if (!word.trimmed().isEmpty())
                children << word.trimmed().toLongLong();
    return children;
}

// A process that ended but was not yet reaped by its new parent counts as gone.
bool TestWholeProgram::Alive(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const int end = stat.lastIndexOf(')');
    return end > 0 && stat.mid(end + 2, 1) != "Z";
}

QTEST_GUILESS_MAIN(TestWholeProgram)
#include "tst_WholeProgram.moc"
