// What the command line asks for, and which command lines are usage errors.

#include "app/cli/CommandLineOptions.h"

#include <QtTest>

// QTest::addColumn handles a column's values through Qt's meta-type system, so an enum has to be
// declared to it, outside any class, before a table uses it.
Q_DECLARE_METATYPE(ParsedCommandLine::Outcome)
Q_DECLARE_METATYPE(CommandKind)

class TestCommandLineOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three tables feed their tests: command lines that run, usage errors, and print queue links.
    // The help test has no table and loops over its options itself.
    void commands_data();
    void commands();
    void usageErrors_data();
    void usageErrors();
    void helpNamesTheProgramNotItsPath();
    void printQueueLinks_data();
    void printQueueLinks();
};

// Command lines that must parse to Run. Each row fills all columns, so it also pins the defaults
// of the options it leaves out: seconds -1, no wait, timeout 30, no JSON.
void TestCommandLineOptions::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandKind>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("json");

    QTest::newRow("list") << QStringList{QStringLiteral("--list")} << CommandKind::List << QStringLiteral("") << -1 << false << 30 << false;
    QTest::newRow("list json") << QStringList{QStringLiteral("--list"), QStringLiteral("--json")} << CommandKind::List
                               << QStringLiteral("") << -1 << false << 30 << true;
    // The name arrives as one argument, as a shell passes a quoted word, and must come back with
    // its blank.
    QTest::newRow("connect by name with blanks")
        << QStringList{QStringLiteral("--connect"), QStringLiteral("Label printer")} << CommandKind::Connect
        << QStringLiteral("Label printer") << -1 << false << 30 << false;
    // The value follows an equals sign here instead of standing as the next argument. --for 600
    // replaces the -1 and --timeout 90 replaces the 30; the timeout is accepted because --wait is
    // given too.
    QTest::newRow("connect for, wait, timeout") << QStringList{QStringLiteral("--connect=10.0.0.7"),
                                                               QStringLiteral("--for"),
                                                               QStringLiteral("600"),
                                                               QStringLiteral("--wait"),
                                                               QStringLiteral("--timeout"),
                                                               QStringLiteral("90")}
                                                << CommandKind::Connect << "10.0.0.7" << 600 << true << 90 << false;
    // An explicit 0 is kept as 0, apart from the -1 of a command line without --for.
    QTest::newRow("connect without limit")
        << QStringList{QStringLiteral("--connect"), QStringLiteral("a"), QStringLiteral("--for"), QStringLiteral("0")}
        << CommandKind::Connect << QStringLiteral("a") << 0 << false << 30 << false;
    // --wait goes with --disconnect as well; without --timeout the 30 stays.
    QTest::newRow("disconnect wait") << QStringList{QStringLiteral("--disconnect"), QStringLiteral("b"),
                                                    QStringLiteral("--wait")}
                                     << CommandKind::Disconnect << QStringLiteral("b") << -1 << true << 30 << false;
    // This command takes no name, so the target stays empty. --json is accepted here as it is with
    // --list.
    QTest::newRow("disconnect all json") << QStringList{QStringLiteral("--disconnect-all"), QStringLiteral("--json")}
                                         << CommandKind::DisconnectAll << QStringLiteral("") << -1 << false << 30
                                         << true;
}

void TestCommandLineOptions::commands()
{
    QFETCH(QStringList, arguments);
    // Parse expects the program as the first element, as in argv, so the rows can hold the options
    // alone.
    arguments.prepend(QStringLiteral("/usr/bin/ZarnVirtualUSB"));
    const ParsedCommandLine parsed = CommandLineOptions::Parse(arguments);
    // The outcome is compared first: QCOMPARE leaves the test on a mismatch, so the request of a
    // refused line is not looked at.
    QCOMPARE(parsed.outcome, ParsedCommandLine::Run);
    // QTEST compares with the current row's column of that name, so these columns need no QFETCH.
    QTEST(parsed.request.kind, "kind");
    QTEST(parsed.request.target, "target");
    QTEST(parsed.request.seconds, "seconds");
    QTEST(parsed.request.wait, "wait");
    QTEST(parsed.request.timeoutSeconds, "timeout");
    QTEST(parsed.json, "json");
}

// The "says" column holds just a part of the expected message, enough to tell which rule refused
// the line; the remaining wording may change without touching the table.
void TestCommandLineOptions::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");

    // --json is not a command by itself. No command and two commands break the same rule and get
    // the same message.
    QTest::newRow("no command") << QStringList{QStringLiteral("--json")} << QStringLiteral("exactly one");
    QTest::newRow("two commands") << QStringList{QStringLiteral("--list"), QStringLiteral("--disconnect-all")}
                                  << QStringLiteral("exactly one");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--conect"), QStringLiteral("a")} << QStringLiteral("Unknown option");
    // With nothing after --connect the value is missing; in the next row the equals sign does give
    // a value, an empty one, which is refused by a different message.
    QTest::newRow("missing name") << QStringList{QStringLiteral("--connect")} << QStringLiteral("Missing value");
    QTest::newRow("empty name") << QStringList{QStringLiteral("--connect=")} << QStringLiteral("need a server name");
    QTest::newRow("stray argument") << QStringList{QStringLiteral("--list"), QStringLiteral("extra")}
                                    << QStringLiteral("unexpected argument 'extra'");
    // The --disconnect is complete and 5 is within the range, so the refusal is about the
    // combination.
    QTest::newRow("for without connect") << QStringList{QStringLiteral("--disconnect"), QStringLiteral("a"),
                                                        QStringLiteral("--for"), QStringLiteral("5")}
                                         << QStringLiteral("--for goes with");
    // The -1 must be read as the value of --for, not as another option, to get this message. Since
    // it is refused, -1 in a request stays free to mean that --for was not given.
    QTest::newRow("for negative") << QStringList{QStringLiteral("--connect"), QStringLiteral("a"),
                                                 QStringLiteral("--for"), QStringLiteral("-1")}
                                  << QStringLiteral("from 0 to 6000");
    // 6001 is the first value above the range, as -1 is the first below it.
    QTest::newRow("for above the box") << QStringList{QStringLiteral("--connect"), QStringLiteral("a"),
                                                      QStringLiteral("--for"), QStringLiteral("6001")}
                                       << QStringLiteral("from 0 to 6000");
    // A number with a unit is refused whole; it is not read as 1.
    QTest::newRow("for not a number") << QStringList{QStringLiteral("--connect"), QStringLiteral("a"),
                                                     QStringLiteral("--for"), QStringLiteral("1m")}
                                      << QStringLiteral("from 0 to 6000");
    QTest::newRow("wait with list") << QStringList{QStringLiteral("--list"), QStringLiteral("--wait")}
                                    << QStringLiteral("--wait goes with");
    // The server is the value of --link while the queue is an argument of its own, so this line
    // has a server but no queue.
    QTest::newRow("link without queue") << QStringList{QStringLiteral("--link"), QStringLiteral("a")}
                                        << QStringLiteral("needs a server name or address and a print queue");
    // One free argument would be the queue. With two of them the message names the first, q, not
    // the surplus r.
    QTest::newRow("link with two queues")
        << QStringList{QStringLiteral("--link"), QStringLiteral("a"), QStringLiteral("q"), QStringLiteral("r")}
        << QStringLiteral("unexpected argument 'q'");
    // The same free argument that --link needs is one too many for --unlink.
    QTest::newRow("unlink with a queue") << QStringList{QStringLiteral("--unlink"), QStringLiteral("a"), QStringLiteral("q")}
                                         << QStringLiteral("unexpected argument 'q'");
    // Server and queue are both there, so --wait is the only thing left to refuse.
    QTest::newRow("link with wait") << QStringList{QStringLiteral("--link"), QStringLiteral("a"), QStringLiteral("q"),
                                                   QStringLiteral("--wait")}
                                    << QStringLiteral("--wait goes with");
    // 5 lies within 1 to 3600, so it is the absence of --wait that counts.
    QTest::newRow("timeout without wait") << QStringList{QStringLiteral("--connect"), QStringLiteral("a"),
                                                         QStringLiteral("--timeout"), QStringLiteral("5")}
                                          << QStringLiteral("--timeout goes with");
    // Unlike --for, --timeout does not take 0. --wait is given so that the row tests the range and
    // not the combination.
    QTest::newRow("timeout zero") << QStringList{
        QStringLiteral("--connect"), QStringLiteral("a"), QStringLiteral("--wait"), QStringLiteral("--timeout"),
        QStringLiteral("0")} << QStringLiteral("from 1 to 3600");
}

void TestCommandLineOptions::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    arguments.prepend(QStringLiteral("ZarnVirtualUSB"));
    const ParsedCommandLine parsed = CommandLineOptions::Parse(arguments);
    QCOMPARE(parsed.outcome, ParsedCommandLine::Usage);
    // On a failure the parser's whole message is printed, which shows what rule answered instead.
    QVERIFY2(parsed.text.contains(says), qPrintable(parsed.text));
    // A usage error is one line without a line break, unlike the version text, which ends with
    // one.
    QVERIFY(!parsed.text.contains(QLatin1Char('\n')));
}

// The three spellings of help must give the same outcome and the program's name without its
// folder: /opt/build/ZarnVirtualUSB is shown as ZarnVirtualUSB. The texts checked are the usage
// line, one option and one exit code, not the whole help.
void TestCommandLineOptions::helpNamesTheProgramNotItsPath()
{
    for (const char *option : {"--help", "-h", "--help-all"}) {
        const ParsedCommandLine parsed
            = CommandLineOptions::Parse({QStringLiteral("/opt/build/ZarnVirtualUSB"), QLatin1String(option)});
        QCOMPARE(parsed.outcome, ParsedCommandLine::Help);
        QVERIFY2(parsed.text.startsWith(QStringLiteral("Usage: ZarnVirtualUSB [options]\n")), qPrintable(parsed.text));
        QVERIFY(parsed.text.contains(QStringLiteral("--connect <NAME|ADDRESS>")));
        QVERIFY(parsed.text.contains(QStringLiteral("3 no running instance")));
    }
    const ParsedCommandLine version = CommandLineOptions::Parse({QStringLiteral("ZarnVirtualUSB"), QStringLiteral("-v")});
    QCOMPARE(version.outcome, ParsedCommandLine::Version);
    // The whole text is compared, so this expectation has to change together with the product's
    // version.
    QCOMPARE(version.text, QStringLiteral("ZarnVirtualUSB V1.0.25\n"));
}

// These commands have a table of their own because their requests carry a queue, for which
// commands_data has no column.
void TestCommandLineOptions::printQueueLinks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandKind>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("queue");
    QTest::newRow("link") << QStringList{QStringLiteral("--link"), QStringLiteral("PS-Front-Desk"), QStringLiteral("Front")}
                          << CommandKind::Link << QStringLiteral("PS-Front-Desk") << QStringLiteral("Front");
    // The queue is recognised as the free argument, not by its place, so it may stand before
    // --link.
    QTest::newRow("link, queue first") << QStringList{QStringLiteral("Front"), QStringLiteral("--link=10.0.0.2")}
                                       << CommandKind::Link << QStringLiteral("10.0.0.2") << QStringLiteral("Front");
    // The expected queue is a null QString, which Qt compares as equal to an empty one, so either
    // passes.
    QTest::newRow("unlink") << QStringList{QStringLiteral("--unlink"), QStringLiteral("10.0.0.2")} << CommandKind::Unlink
                            << QStringLiteral("10.0.0.2") << QString();
}

// Checks only kind, target and queue; the waiting and JSON fields are left to commands.
void TestCommandLineOptions::printQueueLinks()
{
    QFETCH(QStringList, arguments);
    arguments.prepend(QStringLiteral("ZarnVirtualUSB"));
    const ParsedCommandLine parsed = CommandLineOptions::Parse(arguments);
    QCOMPARE(parsed.outcome, ParsedCommandLine::Run);
    QTEST(parsed.request.kind, "kind");
    QTEST(parsed.request.target, "target");
    QTEST(parsed.request.queue, "queue");
}

// Parsing needs no window, so the test runs on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestCommandLineOptions)
#include "tst_CommandLineOptions.moc"
