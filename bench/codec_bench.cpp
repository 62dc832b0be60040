// Datagrams per second of the envelope codec on one core, and the median time of
// decoding and handling one state reply in the real reply handler over 1,000 servers.

#include "bench/BenchReport.h"
#include "core/DeviceRegistry.h"
#include "core/ActionCode.h"
#include "protocol/EnvelopeCodec.h"
#include "protocol/ReplyHandler.h"
#include "protocol/ReplyHost.h"
#include "protocol/RequestBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>

#include <algorithm>
#include <vector>

namespace {

constexpr int kServers = 1000;

// The window's side of the handler, doing nothing: the figure is the handler's own cost.
class QuietHost : public ReplyHost
{
public:
    QString CurrentLocalIp() const override { return QStringLiteral("127.0.0.1"); }
    void UpdateDeviceToTable(const DeviceInfo &) override {}
    void SendUdp(int, const DeviceInfo &) override {}
    void DisConnectVhui(DeviceInfo) override {}
    void ShowDisconnectedBy(const QString &, const QString &, const QString &) override {}
};

QString ServerAddress(int i)
{
    return QStringLiteral("10.77.%1.%2").arg(i / 250).arg(i % 250 + 2);
}

// Runs `work` in rounds until a second has passed; returns calls per second.
template <typename Work>
double CallsPerSecond(Work work)
{
    QElapsedTimer clock;
    clock.start();
    qint64 calls = 0;
    while (clock.elapsed() < 1000) {
        // The clock is checked once per 1,000 calls, so reading it hardly weighs on the figure.
        // The last batch runs past the second, which is why the rate divides by the time really
        // taken.
        for (int i = 0; i < 1000; ++i)
            work();
        calls += 1000;
    }
    // Nanoseconds to calls per second: 2,000,000 calls in 1,250,000,000 ns give 1,600,000.
    return double(calls) * 1e9 / double(clock.nsecsElapsed());
}

} // namespace

int main(int argc, char *argv[])
{
    SilenceDebugLog();
    QCoreApplication app(argc, argv);
    PrintBenchHeader(QStringLiteral("codec"), app.arguments());

    const EnvelopeCodec codec;
    DeviceInfo record;
    record.ip = ServerAddress(0);
    record.saved = true;
    QJsonObject request;
    BuildRequest(QueryState, RequestInputs::Of(record, QStringLiteral("127.0.0.1"), QStringLiteral("PC-BENCH")), &request);
    const QJsonObject reply{{QStringLiteral("State"), 1},
                            {QStringLiteral("OccupiedIp"), QStringLiteral("10.77.9.9")},
                            {QStringLiteral("OccupiedCpuName"), QStringLiteral("PC-7")},
                            {QStringLiteral("RemainTime"), QStringLiteral("80")}};
    // Encoded once, outside the timed loops, so the decode figures hold no encoding.
    const QByteArray requestDatagram = codec.Encode(QueryState, request);
    const QByteArray replyDatagram = codec.Encode(QueryState, reply);

    // Each timed lambda adds something from its result here and the exit code reads the sum, so
    // the optimizer cannot drop the codec calls as unused.
    int sink = 0;
    PrintFigure(QStringLiteral("encode state request"),
                CallsPerSecond([&] { sink += codec.Encode(QueryState, request).size(); }), QStringLiteral("datagrams/s"));
    PrintFigure(QStringLiteral("decode state request"),
                CallsPerSecond([&] { sink += codec.Decode(requestDatagram).memberCount; }), QStringLiteral("datagrams/s"));
    PrintFigure(QStringLiteral("encode state reply"),
                CallsPerSecond([&] { sink += codec.Encode(QueryState, reply).size(); }), QStringLiteral("datagrams/s"));
    PrintFigure(QStringLiteral("decode state reply"),
                CallsPerSecond([&] { sink += codec.Decode(replyDatagram).memberCount; }), QStringLiteral("datagrams/s"));

    DeviceRegistry registry;
    for (int i = 0; i < kServers; ++i) {
        DeviceInfo &info = registry.getOrInsert(ServerAddress(i));
        info.ip = ServerAddress(i);
        info.saved = true;
    }
    QMutex lock;
    QuietHost host;
    // Declared after the registry, lock, host and codec it is given, so it is destroyed before
    // them.
    ReplyHandler handler(registry, lock, host, codec);
    // Senders spread over the registry, so the lookup is not always the same path.
    std::vector<QHostAddress> senders;
    // Steps of 37 give servers 0, 37 and so on to 999, which makes 28 senders.
    for (int i = 0; i < kServers; i += 37)
        senders.emplace_back(ServerAddress(i));

    std::vector<double> micros;
    constexpr int kRounds = 200;
    constexpr int kPerRound = 100;
    micros.reserve(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // The index restarts each round: 100 calls go through the 28 senders three times and then
        // through the first 16 again, so the rounds are alike. The reply is the same each time, so
        // the figures mostly show repeats of a known state.
        for (int i = 0; i < kPerRound; ++i)
            handler.HandleDatagram(replyDatagram, senders[std::size_t(i) % senders.size()]);
        // One sample is a round's average: 250,000 ns for 100 calls is 2.5 us.
        micros.push_back(double(clock.nsecsElapsed()) / 1000.0 / kPerRound);
    }
    // The figures rank round averages, not single calls: of 200 sorted samples the median is index
    // 100 and p90 index 180.
    std::sort(micros.begin(), micros.end());
    PrintFigure(QStringLiteral("decode + handle one state reply, median"), micros[micros.size() / 2], QStringLiteral("us"));
    PrintFigure(QStringLiteral("decode + handle one state reply, p90"), micros[micros.size() * 9 / 10], QStringLiteral("us"));
    return sink == 42 ? 1 : 0;
}
