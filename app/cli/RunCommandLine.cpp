#include "app/cli/RunCommandLine.h"

#include "app/cli/CommandArguments.h"
#include "app/cli/CommandClient.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/CommandOutput.h"
#include "app/cli/CommandSocket.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

void Print(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

void PrintError(const QString &text)
{
    // One line per failure, whatever the message holds.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Print(stderr, (QStringLiteral("ZarnVirtualUSB: ") + line + QLatin1Char('\n')).toLocal8Bit());
}

void PrintJson(QJsonObject object, const QString &message)
{
    if (!message.isEmpty())
        object.insert(QStringLiteral("message"), message);
    Print(stdout, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace

int RunCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The user's language where the program has it; English otherwise.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("zarnvirtualusb"), QStringLiteral("_"),
                        QStringLiteral(":/ZarnVirtualUSB")))
        QCoreApplication::installTranslator(&translator);

    const QStringList arguments = CommandArguments(QCoreApplication::arguments());
    const ParsedCommandLine parsed = CommandLineOptions::Parse(arguments);
    switch (parsed.outcome) {
    case ParsedCommandLine::Help:
    case ParsedCommandLine::Version: Print(stdout, parsed.text.toLocal8Bit()); return ExitDone;
    case ParsedCommandLine::Usage:
        PrintError(parsed.text);
        if (arguments.contains(QStringLiteral("--json")))
            PrintJson({{QStringLiteral("exit"), ExitUsage}, {QStringLiteral("error"), QStringLiteral("usage")}},
                      parsed.text);
        return ExitUsage;
    case ParsedCommandLine::Run: break;
    }

    const CommandResponse response = SendCommand(CommandSocketPath(), parsed.request);
    const QString error = response.error.isEmpty() ? QString() : CommandOutput::ErrorText(response);
    if (!error.isEmpty())
        PrintError(error);
    if (parsed.json)
        PrintJson(ResponseToJson(response), error);
    else if (error.isEmpty())
        Print(stdout, CommandOutput::DoneText(parsed.request.kind, response).toLocal8Bit());
    return response.exitCode;
}
