// Which arguments are a command for the running window and which belong to Qt's own
// application object, so that the window starts.

#include "app/cli/CommandArguments.h"

#include <QtTest>

// Checks that CommandArguments takes Qt's own options and --background out of the argument list,
// and that StartsInBackground still finds the latter. The table leaves the program out; split puts
// it in front of both lists, since it has to stay the first element.
class TestCommandArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test fills the table from the slot ending in _data, then runs split once for each row.
    void split_data();
    void split();
};

void TestCommandArguments::split_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("command"); // without the program

    // Skipping empty parts makes list("") an empty list, not a list with one empty string. An
    // argument in these rows can't contain a blank, because each blank separates.
    const auto list = [](const char *words) { return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    QTest::newRow("nothing") << list("") << list("");
    QTest::newRow("-style Fusion") << list("-style Fusion") << list("");
    QTest::newRow("--style Fusion") << list("--style Fusion") << list("");
    QTest::newRow("-style=Fusion") << list("-style=Fusion") << list("");
    QTest::newRow("-platform offscreen") << list("-platform offscreen") << list("");
    QTest::newRow("-session 1234abcd") << list("-session 1234abcd") << list("");
    QTest::newRow("session restore with a display")
        << list("-session 1234abcd_5678 -display :0 -name Zarn") << list("");
    QTest::newRow("-reverse") << list("-reverse") << list("");
    QTest::newRow("-stylesheet and -qwindowgeometry")
        << list("-stylesheet my.qss -qwindowgeometry 640x480+0+0") << list("");
    // Here --list is the value of -qwindowtitle, so it must go with its option and not count as a
    // command.
    QTest::newRow("a value that looks like a command") << list("-qwindowtitle --list") << list("");
    QTest::newRow("--list") << list("--list") << list("--list");
    QTest::newRow("a command among Qt's options")
        << list("-platform offscreen --connect PS-1 --wait") << list("--connect PS-1 --wait");
    QTest::newRow("--help") << list("--help") << list("--help");
    QTest::newRow("-v") << list("-v") << list("-v");
    // Words that are not Qt's stay in the list even when no command knows them, so they can still
    // be reported.
    QTest::newRow("an unknown option is told as a command's") << list("--bogus") << list("--bogus");
    QTest::newRow("a word alone") << list("PS-1") << list("PS-1");
    // At the end of the list -style has no value to take along and is dropped alone.
    QTest::newRow("Qt's option without its value at the end") << list("--list -style") << list("--list");
    QTest::newRow("--background starts the window") << list("--background") << list("");
    QTest::newRow("--background among Qt's options") << list("-session 1234 --background") << list("");
    QTest::newRow("a command given --background too") << list("--background --list") << list("--list");
}

void TestCommandArguments::split()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, command);
    const QString program = QStringLiteral("/usr/bin/ZarnVirtualUSB");
    QCOMPARE(CommandArguments(QStringList{program} + arguments), QStringList{program} + command);
    // The expected flag comes from the row's own input, so it needs no column: true for the three
    // rows with --background.
    QCOMPARE(StartsInBackground(QStringList{program} + arguments), arguments.contains(QStringLiteral("--background")));
}

QTEST_GUILESS_MAIN(TestCommandArguments)
#include "tst_CommandArguments.moc"
