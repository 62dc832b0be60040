// The built program run as a command where no window runs: it needs no display, says
// so on one line of standard error and exits 3; usage errors exit 2; its manual page
// and bash completion are built beside it.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// The -1 stays when the program did not start, ran too long or crashed. No test expects it, so
// such a run fails on its exit code.
struct Outcome
{
    int exitCode = -1;
    QByteArray out;
    QStringList errorLines;
};

} // namespace

// Starts the real program as a child process for each check and judges it by exit code and output.
// All runs share one temporary runtime directory, so a window already running in the user's own
// session does not count.
class TestCommandProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noRunningInstance_data();
    void noRunningInstance();
    void leftoverSocketIsNoInstance();
    void usageErrorsExit2();
    void helpNeedsNoDisplay();
    void manualPageFromHelp();
    void bashCompletesOptions();

private:
    Outcome Run(const QStringList &arguments, const QString &language = QStringLiteral("C.UTF-8"));
    // The place where a window's socket would be; leftoverSocketIsNoInstance() puts a dead one
    // there.
    QString SocketPath() const { return runtime.filePath(QStringLiteral("ZarnVirtualUSB.socket")); }

    QTemporaryDir runtime;
};

void TestCommandProgram::initTestCase()
{
    QVERIFY(runtime.isValid());
    // Owner-only access, as the XDG rules ask of a runtime directory.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Builds the environment, runs the program to its end and collects what it printed. The rest of
// the environment is passed on from this test.
Outcome TestCommandProgram::Run(const QStringList &arguments, const QString &language)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("LANG"), language);
    // These three take precedence over LANG when messages are chosen. If the tester's own settings
    // were left in, the language asked for would have no effect.
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    // A window would need a display: there is none.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // With xcb demanded and no display, a Qt GUI application cannot start. A command that tried to
    // create one would abort, and the outcome would keep its -1.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZARN_PROGRAM), arguments);
    Outcome outcome;
    // waitForFinished() also returns false when the program could not be started at all. One still
    // running after 20 seconds is killed when the QProcess is destroyed.
    if (!program.waitForFinished(20000) || program.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.exitCode = program.exitCode();
    outcome.out = program.readAllStandardOutput();
    // Skipping empty parts drops the piece after the last newline, so one printed line gives a
    // list of size 1.
    outcome.errorLines = QString::fromLocal8Bit(program.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return outcome;
}

// Different commands, with and without arguments, and different languages must all end in the same
// refusal; only the wording is translated.
void TestCommandProgram::noRunningInstance_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("says");
    QTest::newRow("list") << QStringList{QStringLiteral("--list")} << QStringLiteral("C.UTF-8")
                          << QStringLiteral("ZarnVirtualUSB: not running; start the window first");
    QTest::newRow("connect and wait") << QStringList{QStringLiteral("--connect"), QStringLiteral("PS-1"),
                                                     QStringLiteral("--wait")}
                                      << QStringLiteral("en_GB.UTF-8")
                                      << "ZarnVirtualUSB: not running; start the window first";
    QTest::newRow("in Chinese") << QStringList{QStringLiteral("--disconnect-all")} << QStringLiteral("zh_CN.UTF-8")
                                << "ZarnVirtualUSB: 没有运行；请先打开窗口";
}

void TestCommandProgram::noRunningInstance()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    const Outcome outcome = Run(arguments, language);
    QCOMPARE(outcome.exitCode, 3);
    // value(0) is an empty string if nothing was printed, so the comparison fails instead of
    // reading past the end.
    QTEST(outcome.errorLines.value(0), "says");
    QCOMPARE(outcome.errorLines.size(), 1);
    QVERIFY(outcome.out.isEmpty());

    // For scripts the same, as JSON on standard output.
    const Outcome json = Run(arguments + QStringList{QStringLiteral("--json")}, language);
    QCOMPARE(json.exitCode, 3);
    // Output that is not JSON gives an empty object, whose "exit" reads as 0, so the check for 3
    // also catches broken output.
    const QJsonObject answer = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(answer.value(QStringLiteral("exit")).toInt(), 3);
    // The error word is for scripts and stays the same in the zh_CN row, where the message for
    // people is translated.
    QCOMPARE(answer.value(QStringLiteral("error")).toString(), QStringLiteral("not-running"));
}

void TestCommandProgram::leftoverSocketIsNoInstance()
{
    // A socket file whose program is gone: nobody listens on it.
    const QByteArray path = QFile::encodeName(SocketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte copies the closing zero of the path.
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() creates the file, and listen() is left out on purpose. Closing the descriptor does
    // not remove the file, so what remains is a socket that refuses connections.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(SocketPath()));

    const Outcome outcome = Run({QStringLiteral("--list")});
    // Removed before the checks, since a failed QCOMPARE returns at once and would leave the file
    // for the tests that follow.
    QFile::remove(SocketPath());
    QCOMPARE(outcome.exitCode, 3);
    QCOMPARE(outcome.errorLines, QStringList{QStringLiteral("ZarnVirtualUSB: not running; start the window first")});
}

// Three kinds of misuse: an unknown option, --wait with a command that does not take it, and --for
// with --disconnect-all. The last shows that --json reports the same exit code.
void TestCommandProgram::usageErrorsExit2()
{
    const Outcome unknown = Run({QStringLiteral("--conect"), QStringLiteral("PS-1")});
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.errorLines, QStringList{QStringLiteral("ZarnVirtualUSB: Unknown option 'conect'.")});
    QVERIFY(unknown.out.isEmpty());

    const Outcome chinese = Run({QStringLiteral("--list"), QStringLiteral("--wait")}, QStringLiteral("zh_CN.UTF-8"));
    QCOMPARE(chinese.exitCode, 2);
    QCOMPARE(chinese.errorLines.size(), 1);
    // Only a part of the sentence is compared; the size check above makes index 0 valid.
    QVERIFY2(chinese.errorLines[0].contains(QStringLiteral("只能与")), qPrintable(chinese.errorLines[0]));

    const Outcome json = Run({QStringLiteral("--disconnect-all"), QStringLiteral("--for"), QStringLiteral("5"),
                              QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 2);
    QCOMPARE(QJsonDocument::fromJson(json.out).object().value(QStringLiteral("exit")).toInt(), 2);
}

void TestCommandProgram::helpNeedsNoDisplay()
{
    const Outcome help = Run({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.errorLines.isEmpty());
    QVERIFY(help.out.startsWith("Usage: ZarnVirtualUSB [options]"));
    // The placeholders are part of the text searched for, which also keeps "--disconnect
    // <NAME|ADDRESS>" from being satisfied by --disconnect-all.
    for (const char *option : {"--list", "--connect <NAME|ADDRESS>", "--disconnect <NAME|ADDRESS>", "--disconnect-all",
                               "--for <SECONDS>", "--wait", "--timeout <SECONDS>", "--json", "--version"})
        QVERIFY2(help.out.contains(option), option);

    const Outcome version = Run({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The version is written out in full, so this line has to change with each new version.
    QCOMPARE(version.out, QByteArray("ZarnVirtualUSB V1.0.25\n"));
}

void TestCommandProgram::manualPageFromHelp()
{
    QFile page(QStringLiteral(ZARN_MANPAGE));
    QVERIFY2(page.open(QIODevice::ReadOnly), ZARN_MANPAGE);
    const QByteArray text = page.readAll();
    QVERIFY(text.contains(".TH ZARNVIRTUALUSB \"1\""));
    // In manual page source a literal minus is written \-, so "--connect" appears as \-\-connect;
    // the doubled backslashes are for C++.
    for (const char *part : {".SH OPTIONS", "\\-\\-connect", "\\-\\-disconnect\\-all", ".SH \"EXIT STATUS\"", ".SH FILES"})
        QVERIFY2(text.contains(part), part);
}

void TestCommandProgram::bashCompletesOptions()
{
    // Plays the part of bash at a Tab press: it sources the script, passed as $0, sets the words
    // and the index of the one being typed, calls the function and prints the proposals joined by
    // spaces.
    const auto complete = [](const QString &words, int current) {
        QProcess bash;
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral("source \"$0\"; COMP_WORDS=(%1); COMP_CWORD=%2; _zarnvirtualusb; echo \"${COMPREPLY[*]}\"")
                        .arg(words)
                        .arg(current),
                    QStringLiteral(ZARN_BASH_COMPLETION)});
        bash.waitForFinished(10000);
        return QString::fromUtf8(bash.readAllStandardOutput()).trimmed();
    };
    // Word 0 is the program and word 1 is "--dis", which begins two options; both must be offered,
    // in this order.
    QCOMPARE(complete(QStringLiteral("ZarnVirtualUSB --dis"), 1), QStringLiteral("--disconnect --disconnect-all"));
    QCOMPARE(complete(QStringLiteral("ZarnVirtualUSB --list --j"), 2), QStringLiteral("--json"));
    // Seconds are the user's to type.
    QCOMPARE(complete(QStringLiteral("ZarnVirtualUSB --connect a --for ''"), 4), QString());
}

QTEST_GUILESS_MAIN(TestCommandProgram)
#include "tst_CommandProgram.moc"
