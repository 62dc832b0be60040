/*
 * Parses the arguments into a ParsedCommandLine and does nothing else: printing, exiting and
 * sending are left to the caller. The checks run in a fixed order: the parser's own errors, help,
 * version, the one command, its server and queue, then the options that depend on it. The first
 * problem ends the parse with a Usage result. Later checks rely on earlier ones, as the one for
 * --timeout needs to know whether --wait was given.
 */
#include "app/cli/CommandLineOptions.h"

#include "core/ProductInfo.h"

#include <QCommandLineParser>

namespace {

// DecodeRequest in CommandMessages.cpp checks against the same two limits. Change them together,
// or a value accepted here is refused by the receiving end.
constexpr int kMaxSeconds = 6000; // the row's time box goes no higher
constexpr int kMaxTimeoutSeconds = 3600;

// Texts of the parser itself, so our translation carries them too.
[[maybe_unused]] const char *const kParserTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help including Qt specific options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays version information."),
};

// The option's value as whole seconds in [low, high], or -1.
int Seconds(const QString &value, int low, int high)
{
    // "10s" and numbers too large for int fail in toInt, and 6001 fails the range 0 to 6000.
    // Callers pass a low of 0 or 1, so -1 cannot be mistaken for a value.
    bool ok = false;
    const int seconds = value.toInt(&ok);
    return ok && seconds >= low && seconds <= high ? seconds : -1;
}

// Starts from a new object, so that fields filled in before the problem showed do not reach the
// caller.
ParsedCommandLine UsageError(const QString &text)
{
    ParsedCommandLine parsed;
    parsed.outcome = ParsedCommandLine::Usage;
    parsed.text = text;
    return parsed;
}

} // namespace

ParsedCommandLine CommandLineOptions::Parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Connects this computer to the USB devices of network print servers. Without options it opens the "
           "window; with them it tells the running window what to do, as a click in its table would."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption list(QStringLiteral("list"),
                                  tr("List every added server: name, address, state, holder and time left."));
    // The third argument names a value and thereby makes the option take one: in "--connect
    // office" the value is "office". Options without it, such as --list, are plain flags.
    const QCommandLineOption connectTo(QStringLiteral("connect"),
                                       tr("Connect the device of the server with this name or address."),
                                       QStringLiteral("NAME|ADDRESS"));
    const QCommandLineOption disconnectFrom(QStringLiteral("disconnect"),
                                            tr("Release the device of the server with this name or address."),
                                            QStringLiteral("NAME|ADDRESS"));
    const QCommandLineOption disconnectAll(QStringLiteral("disconnect-all"),
                                           tr("Release every device this computer holds."));
    const QCommandLineOption forSeconds(
        QStringLiteral("for"),
        tr("With --connect: hold the device this many seconds (0: without limit), as set in the row."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption wait(
        QStringLiteral("wait"),
        tr("Return once the device is attached here (or released), or the server refused, within the time limit."));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     tr("The time limit of --wait in seconds (default 30)."),
                                     QStringLiteral("SECONDS"));
    const QCommandLineOption json(QStringLiteral("json"), tr("Print the result as JSON."));
    // Read by the window's start (CommandArguments), listed here for the help.
    const QCommandLineOption background(
        QStringLiteral("background"),
        tr("Without other options: start the program with its window hidden, in the notification area where the "
           "desktop has one, as a start at login does."));
    const QCommandLineOption link(
        QStringLiteral("link"),
        tr("Link the server with this name or address to the print queue named after it: a job sent to that queue "
           "connects the server's device, which is given back after the last job."),
        QStringLiteral("NAME|ADDRESS"));
    const QCommandLineOption unlink(QStringLiteral("unlink"),
                                    tr("Remove the print queue link of the server with this name or address."),
                                    QStringLiteral("NAME|ADDRESS"));
    // An option missing from this list would be unknown to parse() and end in a usage error, even
    // if it is declared above.
    parser.addOptions({list, connectTo, disconnectFrom, disconnectAll, forSeconds, wait, timeout, json, link, unlink, background});

    // parse() only reports, whereas process() would show the error or the help itself and end the
    // program.
    if (!parser.parse(arguments))
        return UsageError(parser.errorText());

    // Help and version are answered before the commands are counted, so they need no command and
    // win over one given beside them.
    ParsedCommandLine parsed;
    // --help-all comes with the help option; without a window there are no Qt options to add.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        parsed.outcome = ParsedCommandLine::Help;
        // The usage line names the program, not the path it was started by.
        const QString text = parser.helpText();
        // The first line of the parser's text is replaced: mid() starts at the first line break,
        // which then ends the new usage line. The option list follows unchanged.
        parsed.text = QCoreApplication::translate("QCommandLineParser", "Usage: %1").arg(QStringLiteral("ZarnVirtualUSB"))
                      + QLatin1Char(' ') + QCoreApplication::translate("QCommandLineParser", "[options]")
                      + text.mid(text.indexOf(QLatin1Char('\n'))) + QLatin1Char('\n')
                      + tr("Exit status: 0 done, 1 refused by the server or not possible in the current state, "
                           "2 usage error, 3 no running instance.")
                      + QLatin1Char('\n');
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.outcome = ParsedCommandLine::Version;
        parsed.text = QStringLiteral("ZarnVirtualUSB %1\n").arg(VersionText());
        return parsed;
    }
    // Pairs each command option with its kind. A new command needs an entry here, or it is not
    // counted and the parse fails as if none had been given.
    const QList<std::pair<QCommandLineOption, CommandKind>> commands{
        {list, CommandKind::List},
        {connectTo, CommandKind::Connect},
        {disconnectFrom, CommandKind::Disconnect},
        {disconnectAll, CommandKind::DisconnectAll},
        {link, CommandKind::Link},
        {unlink, CommandKind::Unlink},
    };
    // Two different commands make 2, and --json alone leaves 0; both are refused, so the kind set
    // last in the loop does not matter. The same option given twice counts once, and value() then
    // returns its last value.
    int given = 0;
    for (const auto &[option, kind] : commands) {
        if (parser.isSet(option)) {
            ++given;
            parsed.request.kind = kind;
        }
    }
    if (given != 1)
        return UsageError(tr("give exactly one of --list, --connect, --disconnect, --disconnect-all, --link and --unlink"));
    // Only --link takes a value of its own after it: the queue.
    const QStringList positional = parser.positionalArguments();
    // In "--link office labels" the option takes "office" as its value and "labels" remains as the
    // positional argument, the queue.
    if (parsed.request.kind == CommandKind::Link && positional.size() == 1)
        parsed.request.queue = positional.first();
    else if (!positional.isEmpty())
        return UsageError(tr("unexpected argument '%1'").arg(positional.first()));
    else if (parsed.request.kind == CommandKind::Link)
        return UsageError(tr("--link needs a server name or address and a print queue"));

    CommandRequest &request = parsed.request;
    // List and DisconnectAll keep an empty target, which DecodeRequest insists on for them.
    if (request.kind == CommandKind::Connect)
        request.target = parser.value(connectTo);
    else if (request.kind == CommandKind::Disconnect)
        request.target = parser.value(disconnectFrom);
    else if (request.kind == CommandKind::Link)
        request.target = parser.value(link);
    else if (request.kind == CommandKind::Unlink)
        request.target = parser.value(unlink);
    const bool needsTarget = request.kind == CommandKind::Connect || request.kind == CommandKind::Disconnect;
    // The parser accepts an empty value, as in --connect "" from a script whose variable is unset,
    // so it is caught here.
    if (needsTarget && request.target.isEmpty())
        return UsageError(tr("--connect and --disconnect need a server name or address"));

    // An option that does not fit the command is an error and not ignored, so that a script
    // notices its mistake. Without --for, seconds keeps the default of CommandRequest.
    if (parser.isSet(forSeconds)) {
        if (request.kind != CommandKind::Connect)
            return UsageError(tr("--for goes with --connect"));
        request.seconds = Seconds(parser.value(forSeconds), 0, kMaxSeconds);
        if (request.seconds < 0)
            return UsageError(tr("--for needs whole seconds from 0 to %1").arg(kMaxSeconds));
    }
    request.wait = parser.isSet(wait);
    // The dispatcher answers these three kinds without going through Finish, so there would be
    // nothing to wait for.
    if (request.wait && (request.kind == CommandKind::List || request.kind == CommandKind::Link || request.kind == CommandKind::Unlink))
        return UsageError(tr("--wait goes with --connect, --disconnect and --disconnect-all"));
    if (parser.isSet(timeout)) {
        if (!request.wait)
            return UsageError(tr("--timeout goes with --wait"));
        // The lowest limit is 1, unlike --for, where 0 is accepted and means without limit.
        request.timeoutSeconds = Seconds(parser.value(timeout), 1, kMaxTimeoutSeconds);
        if (request.timeoutSeconds < 0)
            return UsageError(tr("--timeout needs whole seconds from 1 to %1").arg(kMaxTimeoutSeconds));
    }
    // Kept beside the request and not in it, since EncodeRequest does not send it.
    parsed.json = parser.isSet(json);
    // The outcome starts as Usage, and Run is set only after the last check has passed.
    parsed.outcome = ParsedCommandLine::Run;
    return parsed;
}
