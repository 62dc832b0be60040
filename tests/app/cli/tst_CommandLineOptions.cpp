// What the command line asks for, and which command lines are usage errors.

#include "app/cli/CommandLineOptions.h"

#include <QtTest>

Q_DECLARE_METATYPE(ParsedCommandLine::Outcome)
Q_DECLARE_METATYPE(CommandKind)

class TestCommandLineOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands_data();
    void commands();
    void usageErrors_data();
    void usageErrors();
    void helpNamesTheProgramNotItsPath();
};

void TestCommandLineOptions::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandKind>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("json");

    QTest::newRow("list") << QStringList{"--list"} << CommandKind::List << "" << -1 << false << 30 << false;
    QTest::newRow("list json") << QStringList{"--list", "--json"} << CommandKind::List << "" << -1 << false << 30 << true;
    QTest::newRow("connect by name with blanks")
        << QStringList{"--connect", "Label printer"} << CommandKind::Connect << "Label printer" << -1 << false << 30 << false;
    QTest::newRow("connect for, wait, timeout")
        << QStringList{"--connect=10.0.0.7", "--for", "600", "--wait", "--timeout", "90"} << CommandKind::Connect
        << "10.0.0.7" << 600 << true << 90 << false;
    QTest::newRow("connect without limit") << QStringList{"--connect", "a", "--for", "0"} << CommandKind::Connect << "a"
                                           << 0 << false << 30 << false;
    QTest::newRow("disconnect wait") << QStringList{"--disconnect", "b", "--wait"} << CommandKind::Disconnect << "b"
                                     << -1 << true << 30 << false;
    QTest::newRow("disconnect all json")
        << QStringList{"--disconnect-all", "--json"} << CommandKind::DisconnectAll << "" << -1 << false << 30 << true;
}

void TestCommandLineOptions::commands()
{
    QFETCH(QStringList, arguments);
    arguments.prepend(QStringLiteral("/usr/bin/ZarnVirtualUSB"));
    const ParsedCommandLine parsed = CommandLineOptions::Parse(arguments);
    QCOMPARE(parsed.outcome, ParsedCommandLine::Run);
    QTEST(parsed.request.kind, "kind");
    QTEST(parsed.request.target, "target");
    QTEST(parsed.request.seconds, "seconds");
    QTEST(parsed.request.wait, "wait");
    QTEST(parsed.request.timeoutSeconds, "timeout");
    QTEST(parsed.json, "json");
}

void TestCommandLineOptions::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");

    QTest::newRow("no command") << QStringList{"--json"} << "exactly one";
    QTest::newRow("two commands") << QStringList{"--list", "--disconnect-all"} << "exactly one";
    QTest::newRow("unknown option") << QStringList{"--conect", "a"} << "Unknown option";
    QTest::newRow("missing name") << QStringList{"--connect"} << "Missing value";
    QTest::newRow("empty name") << QStringList{"--connect="} << "need a server name";
    QTest::newRow("stray argument") << QStringList{"--list", "extra"} << "unexpected argument 'extra'";
    QTest::newRow("for without connect") << QStringList{"--disconnect", "a", "--for", "5"} << "--for goes with";
    QTest::newRow("for negative") << QStringList{"--connect", "a", "--for", "-1"} << "from 0 to 6000";
    QTest::newRow("for above the box") << QStringList{"--connect", "a", "--for", "6001"} << "from 0 to 6000";
    QTest::newRow("for not a number") << QStringList{"--connect", "a", "--for", "1m"} << "from 0 to 6000";
    QTest::newRow("wait with list") << QStringList{"--list", "--wait"} << "--wait goes with";
    QTest::newRow("timeout without wait") << QStringList{"--connect", "a", "--timeout", "5"} << "--timeout goes with";
    QTest::newRow("timeout zero") << QStringList{"--connect", "a", "--wait", "--timeout", "0"} << "from 1 to 3600";
}

void TestCommandLineOptions::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    arguments.prepend(QStringLiteral("ZarnVirtualUSB"));
    const ParsedCommandLine parsed = CommandLineOptions::Parse(arguments);
    QCOMPARE(parsed.outcome, ParsedCommandLine::Usage);
    QVERIFY2(parsed.text.contains(says), qPrintable(parsed.text));
    QVERIFY(!parsed.text.contains(QLatin1Char('\n')));
}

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
    QCOMPARE(version.text, QStringLiteral("ZarnVirtualUSB V1.0.25\n"));
}

QTEST_GUILESS_MAIN(TestCommandLineOptions)
#include "tst_CommandLineOptions.moc"
