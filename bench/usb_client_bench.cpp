// Our USB client under the hubs that cost it most: servers held here whose hubs refuse
// connections, attached again every second as the window's countdown does while they are
// not attached, and a hub that floods its device list. Prints the client's share of a core
// in each interval and its memory.
//   zarn_bench_usb_client [--client PATH] [--hubs 100] [--seconds 60] [--interval 10] [--flood-seconds 10]

#include "TestHub.h"
#include "bench/BenchReport.h"
#include "dialogs/notices/Notices.h"
#include "usbclient/FdControl.h"
#include "usbclient/FifoPipeTransport_posix.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

quint16 FreeTcpPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

DeviceInfo Server(const QString &ip, const QString &device)
{
    DeviceInfo info;
    info.ip = ip;
    info.device = device;
    return info;
}

// Runs the event loop for `ms`, so the client's hubs answer and the child is reaped.
void RunFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

class ClientProcess
{
public:
    ClientProcess(const QString &program, const QTemporaryDir &dir, quint16 hubPort)
        : request(dir.filePath(QStringLiteral("vhclient")))
        , response(dir.filePath(QStringLiteral("vhclient_response")))
    {
        process.setStandardErrorFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, {QStringLiteral("-g"), QStringLiteral("--request"), request, QStringLiteral("--response"),
                                response, QStringLiteral("--hub-port"), QString::number(hubPort)});
    }
    ~ClientProcess()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }

    std::shared_ptr<FifoPipeTransport> Transport() const
    {
        return std::make_shared<FifoPipeTransport>(request.toStdString(), response.toStdString());
    }
    bool WaitServing()
    {
        FdControl channel(Transport());
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
            if (channel.ChannelOpens())
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    qint64 Pid() const { return process.processId(); }

private:
    const QString request;
    const QString response;
    QProcess process;
};

// Every second each of `hubs` servers held here and not attached is attached again; their
// hubs refuse connections, so none ever is.
bool MeasureRefusingHubs(const QString &program, int hubs, int seconds, int intervalSeconds)
{
    std::printf("-- %d held servers whose hubs refuse connections, attached again every second, %d s\n", hubs,
                seconds);
    QTemporaryDir dir;
    ClientProcess client(program, dir, FreeTcpPort());
    if (!client.WaitServing())
        return false;
    FdControl channel(client.Transport());
    const quint32 first = QHostAddress(QStringLiteral("127.0.2.1")).toIPv4Address();
    QList<DeviceInfo> servers;
    for (int i = 0; i < hubs; ++i)
        servers << Server(QHostAddress(first + quint32(i)).toString(), QStringLiteral("PS-%1").arg(i));

    QElapsedTimer clock;
    clock.start();
    double cpuBefore = ProcessCpuMs(client.Pid());
    qint64 intervalStart = 0;
    double tickMs = 0;
    int ticks = 0;
    int attached = 0;
    for (int second = 0; second < seconds; ++second) {
        QElapsedTimer tick;
        tick.start();
        for (const DeviceInfo &server : servers)
            attached += channel.ConnectVhui(server) ? 1 : 0;
        tickMs += double(tick.nsecsElapsed()) / 1e6;
        ++ticks;
        RunFor(int(qMax<qint64>(0, (second + 1) * 1000 - clock.elapsed())));
        if ((second + 1) % intervalSeconds != 0)
            continue;
        const double cpuNow = ProcessCpuMs(client.Pid());
        const qint64 now = clock.elapsed();
        PrintFigure(QStringLiteral("client CPU, seconds %1-%2").arg(intervalStart / 1000).arg(now / 1000),
                    100.0 * (cpuNow - cpuBefore) / double(now - intervalStart), QStringLiteral("% of a core"));
        PrintFigure(QStringLiteral("  attach pass of all servers (mean)"), tickMs / ticks, QStringLiteral("ms"));
        cpuBefore = cpuNow;
        intervalStart = now;
        tickMs = 0;
        ticks = 0;
    }
    PrintFigure(QStringLiteral("client resident memory"), ResidentMegabytes(client.Pid()), QStringLiteral("MB"));
    PrintFigure(QStringLiteral("attaches that succeeded"), attached, QStringLiteral("(expected 0)"));
    return true;
}

// One hub answers "HUB" with new devices as fast as they are read.
bool MeasureDeviceFlood(const QString &program, int seconds)
{
    std::printf("-- a hub that sends DEVICE lines without end, %d s\n", seconds);
    TestHub hub(QStringLiteral("floodhub"), {}, QHostAddress::LocalHost);
    if (!hub.IsListening())
        return false;
    hub.FloodDevices(200);
    QTemporaryDir dir;
    ClientProcess client(program, dir, hub.Port());
    if (!client.WaitServing())
        return false;
    const double before = ResidentMegabytes(client.Pid());
    FdControl channel(client.Transport());
    channel.ConnectVhui(Server(QStringLiteral("127.0.0.1"), QStringLiteral("floodhub")));
    double highest = before;
    for (int second = 0; second < seconds; ++second) {
        RunFor(1000);
        highest = qMax(highest, ResidentMegabytes(client.Pid()));
    }
    PrintFigure(QStringLiteral("client resident memory before"), before, QStringLiteral("MB"));
    PrintFigure(QStringLiteral("client resident memory, highest each second"), highest, QStringLiteral("MB"));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SilenceDebugLog();
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("client"), QStringLiteral("The client program."), QStringLiteral("path"),
                      QStringLiteral(ZARN_USB_CLIENT)});
    parser.addOption({QStringLiteral("hubs"), QStringLiteral("Held servers."), QStringLiteral("n"), QStringLiteral("100")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Length of the run."), QStringLiteral("s"),
                      QStringLiteral("60")});
    parser.addOption({QStringLiteral("interval"), QStringLiteral("Seconds per CPU figure."), QStringLiteral("s"),
                      QStringLiteral("10")});
    parser.addOption({QStringLiteral("flood-seconds"), QStringLiteral("Length of the device flood."),
                      QStringLiteral("s"), QStringLiteral("10")});
    parser.process(app);
    PrintBenchHeader(QStringLiteral("USB client: refusing hubs and a device flood"), app.arguments());

    // A failed attach would open a box; here it is only counted.
    int warnings = 0;
    Notices::SetAnswerer([&warnings](const Notices::Shown &) {
        ++warnings;
        return QMessageBox::Ok;
    });
    const QString program = parser.value(QStringLiteral("client"));
    const bool ok = MeasureRefusingHubs(program, parser.value(QStringLiteral("hubs")).toInt(),
                                        parser.value(QStringLiteral("seconds")).toInt(),
                                        qMax(1, parser.value(QStringLiteral("interval")).toInt()))
        && MeasureDeviceFlood(program, parser.value(QStringLiteral("flood-seconds")).toInt());
    PrintFigure(QStringLiteral("channel warnings"), warnings, QStringLiteral("(expected 0)"));
    return ok ? 0 : 1;
}
