// The hub line protocol as the USB client reads it: the input is what a hub sends on its TCP
// connection, after the client's "HUB", to a real client connection on loopback; then the
// client asks for devices 1 and 2, and the rest of the input answers those too.

#include "tests/fuzz/parsers/ParserHarness.h"
#include "usbclient/client/HubConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

// Every wait of one input is bounded; a slow machine only loses coverage.
constexpr int kStepMs = 200;

template <typename Done>
bool RunUntil(Done done)
{
    QDeadlineTimer deadline(kStepMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

class HubLinesHarness : public ParserHarness
{
public:
    HubLinesHarness() { Require(server.listen(QHostAddress::LocalHost), "a loopback port to serve the hub on"); }

    void Feed(const QByteArray &input) override
    {
        HubConnection hub(QStringLiteral("127.0.0.1"), server.serverPort());
        hub.Learn(nullptr);
        if (!RunUntil([this] { return server.hasPendingConnections(); }))
            return;
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        if (!RunUntil([&] { return peer->canReadLine(); }))
            return;
        Require(peer->readLine() == "HUB\n", "the client asks for the hub's name and devices first");

        // The first half tells the devices, the second answers the uses.
        const int half = input.size() / 2;
        Send(*peer, input.left(half));
        for (const auto &device : hub.Devices())
            Require(!device.second.contains(QLatin1Char('\n')), "a product text is one line");
        hub.Use(1);
        hub.Use(2);
        Send(*peer, input.mid(half));
        hub.Close();
    }

private:
    // Writes `bytes` and lets the client read what arrived.
    static void Send(QTcpSocket &peer, const QByteArray &bytes)
    {
        peer.write(bytes);
        RunUntil([&] { return peer.bytesToWrite() == 0 || peer.state() != QAbstractSocket::ConnectedState; });
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QTcpServer server;
};

} // namespace

std::unique_ptr<ParserHarness> MakeHubLinesHarness()
{
    return std::make_unique<HubLinesHarness>();
}
