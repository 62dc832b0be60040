// A scripted other computer for the demo and the screenshot: takes a server's device
// for a while, as another window would, and goes away.
//   zarn-other-computer SERVER_IP LOCAL_IP SECONDS
// Uses the factory account; the server sees this computer's host name as its CpuName.

#include "core/DeviceInfo.h"
#include "core/ActionCode.h"
#include "protocol/RequestSender.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool secondsValid = false;
    if (args.size() != 4 || QHostAddress(args[1]).isNull() || QHostAddress(args[2]).isNull()
        || (args[3].toInt(&secondsValid), !secondsValid)) {
        std::fprintf(stderr, "usage: zarn-other-computer SERVER_IP LOCAL_IP SECONDS\n");
        return 2;
    }
    QUdpSocket socket;
    RequestSender sender(&socket);
    DeviceInfo server;
    server.ip = args[1];
    server.time = args[3];
    sender.SendUdp(Login, server, args[2]);
    sender.SendUdp(Request, server, args[2]);
    // Give the datagrams time to leave before the socket goes.
    QTimer::singleShot(500, &app, &QCoreApplication::quit);
    return app.exec();
}
