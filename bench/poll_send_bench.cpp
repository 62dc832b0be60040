// CPU time of sending one poll's state queries to 1,000 servers, each request written with
// its own system call and in the batches a poll sends; the queries go to a loopback socket
// that another thread drains, so the figures are the sending thread's alone (on loopback
// that includes the system's delivery of each datagram).
//   zarn_bench_poll_send [--rounds 50]

#include "bench/BenchReport.h"
#include "core/ActionCode.h"
#include "protocol/RequestSender.h"

#include <QCoreApplication>
#include <QUdpSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kServers = 1000;
const QString kLocalIp = QStringLiteral("127.0.0.1");

QString OptionValue(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const int at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

// The sending thread's CPU for one poll, the median over `rounds`.
double MedianPollMs(RequestSender &sender, const std::vector<DeviceInfo> &records, int rounds, bool batched)
{
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        const double before = ThreadCpuMs();
        if (batched)
            sender.OpenBatch();
        for (const DeviceInfo &info : records)
            sender.SendUdp(QueryState, info, kLocalIp);
        if (batched)
            sender.CloseBatch();
        ms.push_back(ThreadCpuMs() - before);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    SilenceDebugLog();
    QCoreApplication app(argc, argv);
    PrintBenchHeader(QStringLiteral("poll send"), app.arguments());
    const int rounds = std::max(1, OptionValue(app.arguments(), QStringLiteral("--rounds"), QStringLiteral("50")).toInt());

    // The servers' side: a plain socket.
    const int serverSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const int receiveBuffer = 8 * 1024 * 1024;
    setsockopt(serverSocket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (bind(serverSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || getsockname(serverSocket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 1;
    std::atomic<bool> done{false};
    // Read every millisecond, not at each datagram: a reader waiting in recv would be woken
    // by each send, and the sender would pay for the wakeups, as it does not for a server
    // on another machine.
    std::thread drain([&] {
        char buffer[2048];
        while (!done.load()) {
            while (recv(serverSocket, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) {
            }
            usleep(1000);
        }
    });

    std::vector<DeviceInfo> records(kServers);
    for (int i = 0; i < kServers; ++i) {
        records[std::size_t(i)].ip = QStringLiteral("127.0.0.1");
        records[std::size_t(i)].userName = QStringLiteral("user-%1").arg(i);
        records[std::size_t(i)].saved = true;
    }
    QUdpSocket client;
    RequestSender sender(&client, ntohs(address.sin_port));
    // Every query is made once, as in a running poll; the socket binds with its first send.
    MedianPollMs(sender, records, 1, false);

    const double oneByOne = MedianPollMs(sender, records, rounds, false);
    const double batched = MedianPollMs(sender, records, rounds, true);
    PrintFigure(QStringLiteral("one poll, a system call per request"), oneByOne, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("one poll, requests in batches"), batched, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("batched / one by one"), batched / oneByOne, QStringLiteral("x"));

    done.store(true);
    drain.join();
    close(serverSocket);
    return 0;
}
