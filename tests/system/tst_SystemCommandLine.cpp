// The command line against the real window and the emulator's servers on a real
// network: the built program is run as a user runs it from a shell, while this test
// program is the running window it talks to. The cases build on each other in order.

#include "tests/system/SystemSite.h"
#include "tests/system/SystemWindow.h"

#include "app/cli/CommandSocket.h"
#include "devices/DeviceTableView.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSpinBox>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

// What one run of the program left behind. The defaults describe a program that never started: Run
// returns them untouched in that case.
struct CommandRun
{
    // -1 stands for no code from the program itself: it did not start, was killed after the
    // timeout, or crashed. The commands answer with 0 to 3 in these cases, so the two can't be
    // confused.
    int exitCode = -1;
    QString out;
    // Standard error without its empty lines, so a size of 1 means exactly one line of message,
    // whatever newline ends it.
    QStringList errorLines;
};

// Used as user id and as group id when the forked child gives up its own identity.
constexpr uid_t kNobody = 65534;

} // namespace

// Qt Test runs the slots in the order declared here, and each case starts from what the one before
// left on the servers: PS-1 gets attached, then is swapped for the free PS-2, which is released,
// taken again and finally given back. Moving or skipping a case breaks those after it, and
// noRunningInstance has to stay last because it destroys the window.
class TestSystemCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listShowsEveryRow();
    void unknownAndAmbiguousNamesListTheCandidates();
    void connectWaitsUntilAttached();
    void refusedWhereNoButtonFits();
    void twoCommandsAtOnce();
    void connectWaitsThroughRelease();
    void disconnectAllReleasesEverything();
    void socketRefusedToAnotherUser();
    void noRunningInstance();

private:
    // Runs the program with `arguments`; this process's event loop keeps serving meanwhile.
    CommandRun Run(const QStringList &arguments, const QStringList &environment = {});
    // Asks the emulator directly, so a check doesn't rest on what the window or the command
    // claims.
    QString EmulatorState(const QString &ip) const;
    // Runs the list command anew on each call; the array is empty when the output is not the
    // expected JSON.
    QJsonArray ListedServers();
    // The other user connects to the socket at `path` and sends a list request: the
    // connect's errno (0 when it connected) and what came back.
    static int ConnectAsNobody(const QString &path, QByteArray *answer);

    SystemSite site;
    // Rows are named after their hubs (the USB client finds a device by that name).
    QString label;  // "PS-1": a free server
    QString office; // "PS-2": free; a second "PS-2" refuses our password
    QString locked;
    // Made in initTestCase and kept through the cases, since it is the running instance that the
    // commands reach.
    std::unique_ptr<SystemWindow> window;
};

// Starts the program, lets this process's event loop run until it exits or 60 seconds pass, then
// collects its exit code and both outputs.
CommandRun TestSystemCommandLine::Run(const QStringList &arguments, const QStringList &environment)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANGUAGE can outrank LANG in the choice of a message language, so an inherited value could
    // spoil the comparisons of message text.
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // Comes after the defaults so that a pair can replace them, as the LANG of the Chinese run
    // does. Only the first '=' splits: "A=b=c" sets A to "b=c".
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZARN_PROGRAM), arguments);
    CommandRun run;
    if (!program.waitForStarted(5000))
        return run;
    // Not waitForFinished: the window in this process must answer the command.
    if (!QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000))
        program.kill();
    // After a kill this collects the ended process, so that the exit status read next is final.
    program.waitForFinished(1000);
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.errorLines = QString::fromUtf8(program.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

QString TestSystemCommandLine::EmulatorState(const QString &ip) const
{
    return EmulatorCommand(site.emulatorSocket, QStringLiteral("state ") + ip);
}

QJsonArray TestSystemCommandLine::ListedServers()
{
    const CommandRun run = Run({QStringLiteral("--list"), QStringLiteral("--json")});
    // Text that doesn't parse gives an empty object and from it an empty array, so a failed run
    // shows up as a wrong size.
    return QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("servers")).toArray();
}

void TestSystemCommandLine::initTestCase()
{
    site = SystemSite::FromEnvironment();
    QVERIFY2(site.Missing().isEmpty(), qPrintable(site.Missing().join(QLatin1Char(' '))));
    QVERIFY(site.servers.size() >= 3);
    label = site.servers[0];
    office = site.servers[1];
    locked = site.servers[2];
    // The rows are stored before the window is made, and their order matters: the cases below take
    // row 0 for PS-1, row 1 for the free PS-2 and row 2 for the locked one.
    SystemWindow::StoreServer(label, QStringLiteral("PS-1"), 300);
    SystemWindow::StoreServer(office, QStringLiteral("PS-2"), 300);
    // The name repeats the one above on purpose; the ambiguous case needs two rows that only their
    // addresses tell apart.
    SystemWindow::StoreServer(locked, QStringLiteral("PS-2"), 300);

    window = std::make_unique<SystemWindow>(site.localIp);
    // The cases start from settled rows; without these waits the first list could still catch a
    // server that is logging in.
    QTRY_COMPARE_WITH_TIMEOUT(window->State(label), int(Free), 8000);
    QTRY_COMPARE_WITH_TIMEOUT(window->State(office), int(Free), 8000);
    QTRY_COMPARE_WITH_TIMEOUT(window->State(locked), int(LoginFailed), 8000);
    // Waits for an answer that is not null rather than one that is not empty: an empty hub list is
    // a valid reply, and disconnectAllReleasesEverything expects exactly that.
    QVERIFY(QTest::qWaitFor([] { return !UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).isNull(); }, 10000));
}

void TestSystemCommandLine::listShowsEveryRow()
{
    const CommandRun run = Run({QStringLiteral("--list")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errorLines.isEmpty(), qPrintable(run.errorLines.join(QLatin1Char('\n'))));
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading and three servers.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith(QStringLiteral("NAME")), qPrintable(lines[0]));
    QVERIFY2(lines[1].contains(QStringLiteral("PS-1")) && lines[1].contains(label)
                 && lines[1].contains(QStringLiteral("free")),
             qPrintable(lines[1]));
    // People read "login failed"; the JSON below spells the same state "login-failed".
    QVERIFY2(lines[3].contains(locked) && lines[3].contains(QStringLiteral("login failed")), qPrintable(lines[3]));

    // The same rows for scripts, in the table's order.
    const QJsonArray servers = ListedServers();
    QCOMPARE(servers.size(), 3);
    const QStringList expected{label, office, locked};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(servers[i].toObject().value(QStringLiteral("address")).toString(), expected[i]);
    QCOMPARE(servers[1].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("free"));
    QCOMPARE(servers[2].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("login-failed"));
}

void TestSystemCommandLine::unknownAndAmbiguousNamesListTheCandidates()
{
    // No server address stands in front, so the text matches such a request to any of the servers.
    // The count taken before the commands is compared with the one after, as the log may already
    // hold some.
    const QStringList requestLine{QStringLiteral(": action 4 from ") + site.localIp};
    const int requests = CountLogLines(site.emulatorLog, requestLine);

    const CommandRun unknown = Run({QStringLiteral("--connect"), QStringLiteral("Nobody")});
    // Exit code 2 marks a name that doesn't lead to one row; a command that finds its row but
    // can't be carried out gives 1.
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.errorLines.size(), 1);
    // The address in brackets is what lets a user choose between the two rows called PS-2.
    for (const QString &candidate : {QStringLiteral("PS-1 (%1)").arg(label),
                                     QStringLiteral("PS-2 (%1)").arg(office), QStringLiteral("PS-2 (%1)").arg(locked)})
        QVERIFY2(unknown.errorLines[0].contains(candidate), qPrintable(unknown.errorLines[0]));

    const CommandRun ambiguous = Run({QStringLiteral("--disconnect"), QStringLiteral("PS-2")});
    QCOMPARE(ambiguous.exitCode, 2);
    QCOMPARE(ambiguous.errorLines.size(), 1);
    QVERIFY2(ambiguous.errorLines[0].contains(QStringLiteral("more than one")), qPrintable(ambiguous.errorLines[0]));
    QVERIFY(ambiguous.errorLines[0].contains(office) && ambiguous.errorLines[0].contains(locked));
    // Only the rows that share the name are offered, unlike the unknown name above, which lists
    // them all.
    QVERIFY(!ambiguous.errorLines[0].contains(label));

    // In the user's language.
    const CommandRun chinese = Run({QStringLiteral("--connect"), QStringLiteral("Nobody")},
                                   {QStringLiteral("LANG=zh_CN.UTF-8")});
    // The language changes the message, not the exit code.
    QCOMPARE(chinese.exitCode, 2);
    QCOMPARE(chinese.errorLines.size(), 1);
    QVERIFY2(chinese.errorLines[0].contains(QStringLiteral("没有名为")), qPrintable(chinese.errorLines[0]));

    // Nothing reached a server.
    QCOMPARE(CountLogLines(site.emulatorLog, requestLine), requests);
}

void TestSystemCommandLine::connectWaitsUntilAttached()
{
    const CommandRun run = Run({QStringLiteral("--connect"), QStringLiteral("PS-1"), QStringLiteral("--for"),
                                QStringLiteral("120"), QStringLiteral("--wait")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errorLines.join(QLatin1Char('\n'))));
    QVERIFY2(run.out.contains(QStringLiteral("is connected to this computer")), qPrintable(run.out));
    // Answered only once the device was in use here: the window, the server and the hub agree.
    QVERIFY(window->Attached(label));
    // Fetched after the command has returned, so it shows whether --wait held the answer back long
    // enough.
    const QString state = EmulatorState(label);
    QCOMPARE(StateField(state, QStringLiteral("holder")), site.localIp);
    QCOMPARE(StateField(state, QStringLiteral("hub")), site.localIp);
    // The row's time was set as a user sets it, and the server counts it down.
    QCOMPARE(window->Window().Table().SpinBoxAt(window->Window().Table().RowOfIp(label))->value(), 120);
    const int remain = StateField(state, QStringLiteral("remain")).toInt();
    // The countdown is already running, so 101 to 120 passes: up to 19 seconds may go by between
    // the request and this reading. Anything above 120 would mean that --for was not applied.
    QVERIFY2(remain > 100 && remain <= 120, qPrintable(state));

    const QJsonObject listed = ListedServers()[0].toObject();
    QCOMPARE(listed.value(QStringLiteral("state")).toString(), QStringLiteral("connected-here"));
    QCOMPARE(listed.value(QStringLiteral("attached")).toBool(), true);
    QCOMPARE(listed.value(QStringLiteral("holder")).toObject().value(QStringLiteral("address")).toString(), site.localIp);
    const int left = listed.value(QStringLiteral("secondsLeft")).toInt();
    // The window's own count of the time left has to fall in the same range as the server's.
    QVERIFY2(left > 100 && left <= 120, qPrintable(QString::number(left)));
}

void TestSystemCommandLine::refusedWhereNoButtonFits()
{
    // Given by address, because the name PS-2 would end as ambiguous with code 2 before the state
    // of the row mattered.
    const CommandRun refused = Run({QStringLiteral("--connect"), locked, QStringLiteral("--wait")});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.errorLines.size(), 1);
    QVERIFY2(refused.errorLines[0].contains(QStringLiteral("refused the user name or password")),
             qPrintable(refused.errorLines[0]));

    const CommandRun notHere = Run({QStringLiteral("--disconnect"), office});
    QCOMPARE(notHere.exitCode, 1);
    // value(0) yields an empty string when there is no error line, so the check fails instead of
    // indexing past the end.
    QVERIFY(notHere.errorLines.value(0).contains(QStringLiteral("not connected to this computer")));

    // Connecting what is already connected sends nothing (its button would release it).
    const QStringList releaseLine{label + QStringLiteral(": action 5 from ") + site.localIp};
    const CommandRun again = Run({QStringLiteral("--connect"), label});
    QCOMPARE(again.exitCode, 0);
    // Gives a release sent by mistake time to reach the log; counting at once could pass too
    // early.
    QTest::qWait(500);
    QCOMPARE(CountLogLines(site.emulatorLog, releaseLine), 0);
    QCOMPARE(StateField(EmulatorState(label), QStringLiteral("hub")), site.localIp);
}

// Needs PS-1 attached and the free PS-2 not, and leaves them the other way round. Run can't be
// used here, as it returns only when its command has ended and the two would never overlap.
void TestSystemCommandLine::twoCommandsAtOnce()
{
    QProcess connecting;
    QProcess releasing;
    connecting.start(QStringLiteral(ZARN_PROGRAM), {QStringLiteral("--connect"), office, QStringLiteral("--wait")});
    releasing.start(QStringLiteral(ZARN_PROGRAM),
                    {QStringLiteral("--disconnect"), QStringLiteral("PS-1"), QStringLiteral("--wait")});
    QVERIFY(connecting.waitForStarted(5000) && releasing.waitForStarted(5000));
    // One wait serves both programs and keeps the event loop turning, so the window can answer
    // either of them first.
    QVERIFY(QTest::qWaitFor([&] { return connecting.state() == QProcess::NotRunning
                                         && releasing.state() == QProcess::NotRunning; }, 60000));
    QVERIFY2(connecting.exitCode() == 0, connecting.readAllStandardError().constData());
    QVERIFY2(releasing.exitCode() == 0, releasing.readAllStandardError().constData());
    QVERIFY(QString::fromUtf8(connecting.readAllStandardOutput()).contains(QStringLiteral("is connected")));
    QVERIFY(QString::fromUtf8(releasing.readAllStandardOutput()).contains(QStringLiteral("is released")));

    QCOMPARE(StateField(EmulatorState(office), QStringLiteral("hub")), site.localIp);
    const QString released = EmulatorState(label);
    QCOMPARE(StateField(released, QStringLiteral("device")), QStringLiteral("free"));
    // "-" is what the emulator reports when no computer uses the hub.
    QCOMPARE(StateField(released, QStringLiteral("hub")), QStringLiteral("-"));
    QVERIFY(window->Attached(office));
    QVERIFY(!window->Attached(label));
}

// Right after a release the row is Offline while the server settles it: the list says it is
// releasing, a connect without --wait says so, and one with --wait takes the device once it is
// free and returns with it attached here.
void TestSystemCommandLine::connectWaitsThroughRelease()
{
    const CommandRun released = Run({QStringLiteral("--disconnect"), office, QStringLiteral("--wait")});
    QVERIFY2(released.exitCode == 0, qPrintable(released.errorLines.join(QLatin1Char('\n'))));
    // The release command has returned while the row is still Offline. The checks from here to the
    // refused connect depend on that short interval, so a slow step added between them could let
    // the row become free and fail the case.
    QCOMPARE(window->State(office), int(Offline));
    const QJsonObject listed = ListedServers()[1].toObject();
    QCOMPARE(listed.value(QStringLiteral("address")).toString(), office);
    QCOMPARE(listed.value(QStringLiteral("awaiting")).toString(), QStringLiteral("release"));
    const CommandRun listText = Run({QStringLiteral("--list")});
    // Index 2 is the free PS-2: the heading is 0 and PS-1 is 1.
    QVERIFY2(listText.out.split(QLatin1Char('\n')).value(2).contains(QStringLiteral("releasing")), qPrintable(listText.out));
    const CommandRun notYet = Run({QStringLiteral("--connect"), office});
    QCOMPARE(notYet.exitCode, 1);
    QVERIFY2(notYet.errorLines.value(0).contains(QStringLiteral("is being released")), qPrintable(notYet.errorLines.value(0)));

    // The same request as the refused one above, apart from --wait, which turns the refusal into
    // waiting.
    const CommandRun connected = Run({QStringLiteral("--connect"), office, QStringLiteral("--wait")});
    QVERIFY2(connected.exitCode == 0, qPrintable(connected.errorLines.join(QLatin1Char('\n'))));
    QVERIFY2(connected.out.contains(QStringLiteral("is connected to this computer")), qPrintable(connected.out));
    QVERIFY(window->Attached(office));
    const QString state = EmulatorState(office);
    QCOMPARE(StateField(state, QStringLiteral("holder")), site.localIp);
    QCOMPARE(StateField(state, QStringLiteral("hub")), site.localIp);
}

void TestSystemCommandLine::disconnectAllReleasesEverything()
{
    const CommandRun run = Run({QStringLiteral("--disconnect-all"), QStringLiteral("--wait"), QStringLiteral("--json")});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject answer = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // The default of -1 makes an absent "exit" field fail; a plain toInt would read it as 0 and
    // pass.
    QCOMPARE(answer.value(QStringLiteral("exit")).toInt(-1), 0);
    const QJsonArray servers = answer.value(QStringLiteral("servers")).toArray();
    // Only the server that was held is reported, not all three rows.
    QCOMPARE(servers.size(), 1);
    QCOMPARE(servers[0].toObject().value(QStringLiteral("address")).toString(), office);
    // The default is true for the same reason: without the field the comparison with false fails.
    QCOMPARE(servers[0].toObject().value(QStringLiteral("attached")).toBool(true), false);
    QCOMPARE(StateField(EmulatorState(office), QStringLiteral("hub")), QStringLiteral("-"));
    QCOMPARE(StateField(EmulatorState(office), QStringLiteral("device")), QStringLiteral("free"));
    QVERIFY(UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).trimmed().isEmpty());

    // With nothing left to release the command still succeeds and just says so.
    const CommandRun nothing = Run({QStringLiteral("--disconnect-all")});
    QCOMPARE(nothing.exitCode, 0);
    QVERIFY2(nothing.out.contains(QStringLiteral("No device")), qPrintable(nothing.out));
}

// Forks a child that takes on the other user's identity, connects, sends the request and passes
// the reply back through a pipe. Its exit code carries the result: 0 after connecting, the errno
// of a failed connect (EACCES is 13 on Linux), 254 when the request can't be written, 255 when the
// identity can't be changed. -1 means that the setup failed or a signal ended the child. Changing
// identity needs root.
int TestSystemCommandLine::ConnectAsNobody(const QString &path, QByteArray *answer)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its closing null must both fit: with the 108 bytes Linux has here, 107
    // characters pass and 108 are turned away. The copy below takes size() + 1 bytes to bring the
    // null along.
    if (name.size() >= int(sizeof(address.sun_path)))
        return -1;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()) + 1);
    static const char request[] = "{\"command\":\"list\"}\n";
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        // Only system calls from here on: this process has threads.
        close(channel[0]);
        // The order is fixed: once setuid has given up root, the groups can no longer be changed.
        // Clearing the extra groups keeps an inherited membership from opening the path.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(255);
        // Ends the child by signal if the window never answers. It is shorter than the parent's 15
        // seconds, so the kill there is a last resort.
        alarm(10);
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            _exit(errno);
        if (write(s, request, sizeof(request) - 1) < 0)
            _exit(254);
        char buffer[4096];
        ssize_t got;
        // Reads until the window closes the connection; that end of file is what lets the child
        // finish.
        while ((got = read(s, buffer, sizeof(buffer))) > 0) {
            if (write(channel[1], buffer, std::size_t(got)) < 0)
                break;
        }
        // Unlike exit, _exit runs no cleanup handlers, which in this copy would act on the
        // parent's Qt objects and buffers.
        _exit(0);
    }
    // As long as the parent keeps its own writing end open, the read loop below never sees an end
    // of file.
    close(channel[1]);
    int status = 0;
    // The window in this process answers while we wait.
    if (!QTest::qWaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, 15000)) {
        kill(child, SIGKILL);
        // The child has just been killed, so this blocking wait is brief; it keeps a zombie from
        // being left behind.
        waitpid(child, &status, 0);
    }
    char buffer[4096];
    ssize_t got;
    // Read only after the child has ended, so the whole reply has to fit in the pipe's buffer; a
    // larger one would block the child until its alarm.
    while ((got = read(channel[0], buffer, sizeof(buffer))) > 0)
        answer->append(buffer, int(got));
    close(channel[0]);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TestSystemCommandLine::socketRefusedToAnotherUser()
{
    const QString path = CommandSocketPath();
    QVERIFY(!path.isEmpty());
    struct stat info{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_uid, geteuid());
    // 077 covers the rights of the group and of others: 0600 leaves 0, while 0660 would leave 060.
    QCOMPARE(info.st_mode & 077, 0u);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat folderInfo{};
    QCOMPARE(::stat(folder.constData(), &folderInfo), 0);
    QCOMPARE(folderInfo.st_mode & 077, 0u);

    // The file system keeps the other user out.
    QByteArray answer;
    QCOMPARE(ConnectAsNobody(path, &answer), EACCES);
    QVERIFY(answer.isEmpty());

    // Opened up by mistake (the socket and the way to it), the window still refuses the
    // other user's command.
    QList<QPair<QByteArray, mode_t>> opened;
    // Climbs from the socket's folder up to, but not including, the root: /a/b, then /a. A single
    // folder without the search right for others would still stop the connect with EACCES.
    for (QString dir = QFileInfo(path).absolutePath(); dir != QLatin1String("/"); dir = QFileInfo(dir).absolutePath()) {
        struct stat dirInfo{};
        const QByteArray name = QFile::encodeName(dir);
        if (::stat(name.constData(), &dirInfo) == 0 && !(dirInfo.st_mode & S_IXOTH)) {
            // Remembers the mode so that just the folders changed here are put back. 07777 drops
            // the file type bits; a folder of 0700 becomes 0701.
            opened.append({name, dirInfo.st_mode & 07777});
            ::chmod(name.constData(), (dirInfo.st_mode & 07777) | S_IXOTH);
        }
    }
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    answer.clear();
    // Kept in a variable and checked only after the modes are restored, because a failing QCOMPARE
    // returns at once and would leave the folders open.
    const int connected = ConnectAsNobody(path, &answer);
    ::chmod(QFile::encodeName(path).constData(), info.st_mode & 07777);
    for (const auto &[name, mode] : opened)
        ::chmod(name.constData(), mode);
    // 0 shows that the file system let the connection through, so the refusal that follows is the
    // window's own.
    QCOMPARE(connected, 0);
    QVERIFY2(answer.contains("\"other-user\""), answer.constData());
    // The refusal must not give away any of the list; the address of PS-1 serves as the sign of
    // it.
    QVERIFY2(!answer.contains(label.toLatin1()), answer.constData());
}

void TestSystemCommandLine::noRunningInstance()
{
    window->Window().close();
    // From here on nothing answers the command socket, so no case that needs the window can
    // follow.
    window->Destroy();
    const CommandRun run = Run({QStringLiteral("--list")});
    // Exit code 3 is kept for having no instance to talk to, apart from a refusal (1) and a wrong
    // name (2).
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines[0].contains(QStringLiteral("not running")), qPrintable(run.errorLines[0]));
    QVERIFY(run.out.isEmpty());
}

// The window lives in this process, so the test needs the full application object that QTEST_MAIN
// sets up, not the guiless variant.
QTEST_MAIN(TestSystemCommandLine)
#include "tst_SystemCommandLine.moc"
