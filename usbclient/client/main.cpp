// The USB client: serves the program's channel commands and attaches the devices of the
// hubs it is told to add. Runs in the background; logs what it does to stderr.

#include "usbclient/client/CommandFifo.h"
#include "usbclient/client/HubCommands.h"
#include "usbclient/client/QuitOnSignal.h"
#include "usbclient/client/QuitWithParent.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>

#include <csignal>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("vhui: %{message}"));

    QCommandLineParser parser;
    parser.addOption({QStringLiteral("g"), QStringLiteral("Run in the background (always so; accepted for the program).")});
    parser.addOption({QStringLiteral("request"), QStringLiteral("Request FIFO."), QStringLiteral("path"),
                      QStringLiteral("/tmp/vhclient")});
    parser.addOption({QStringLiteral("response"), QStringLiteral("Response FIFO."), QStringLiteral("path"),
                      QStringLiteral("/tmp/vhclient_response")});
    parser.addOption({QStringLiteral("hub-port"), QStringLiteral("TCP port of the hubs."), QStringLiteral("port"),
                      QString::number(HubCommands::kDefaultHubPort)});
    parser.addHelpOption();
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(QStringLiteral("hub-port")).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535) {
        qCritical() << "invalid hub port";
        return 2;
    }

    // A reader that gave up must not end the client when a reply is written.
    std::signal(SIGPIPE, SIG_IGN);
    QuitOnSignal quitOnSignal;
    if (!quitOnSignal.Install()) {
        qCritical() << "cannot handle SIGTERM/SIGINT";
        return 1;
    }

    QuitWithParent quitWithParent;

    HubCommands commands(static_cast<quint16>(port));
    CommandFifo fifo(parser.value(QStringLiteral("request")), parser.value(QStringLiteral("response")), commands);
    QString error;
    if (!fifo.Start(error)) {
        qCritical().noquote() << error;
        return 1;
    }
    qInfo().noquote() << "serving" << parser.value(QStringLiteral("request"));
    return app.exec();
}
