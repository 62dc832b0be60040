/*
 * Turns one fuzz input into one datagram and runs it through the real reply handler, then runs one
 * countdown tick over the same registry and time bars. The harness is itself the window for both:
 * requests to send, attach, detach or notify become text in a call list, while row updates go on
 * to a real table view. Records, rows and handler outlive an input, so each feed resets the
 * records before it reads the first byte.
 */
#include "tests/fuzz/ReceivePathHarness.h"

#include "devices/DeviceTableView.h"
#include "devices/PeriodicTicks.h"
#include "protocol/EnvelopeCodec.h"
#include "protocol/ReplyHandler.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace {

const char *const kAddedServers[] = {"127.0.0.2", "127.0.0.3", "10.77.0.2"};
const char *const kFoundServers[] = {"127.0.0.9", "10.77.0.9"};
const char *const kUnknownServers[] = {"127.0.0.66", "192.168.1.1"};
const char *const kLocalIp = "127.0.0.1";
constexpr unsigned char kDuringSearch = 0x80;

template <std::size_t N>
QHostAddress Pick(const char *const (&addresses)[N], unsigned char selector)
{
    return QHostAddress(QLatin1String(addresses[((selector & 0x7f) >> 3) % N]));
}

} // namespace

ReceivePathHarness::ReceivePathHarness()
{
    view = std::make_unique<DeviceTableView>(&table, timeBars, DeviceTableView::RowConnector());
    view->Configure();
    for (const char *ip : kAddedServers) {
        // The view gets the address of the registry's own record, and the saved mark is what later
        // spares that record from being erased in ResetRecords.
        DeviceInfo &info = registry.getOrInsert(QLatin1String(ip));
        info.ip = QLatin1String(ip);
        info.saved = true;
        view->AddDeviceToTable(&info);
    }
    handler = std::make_unique<ReplyHandler>(registry, registryLock, *this);
    ticks = std::make_unique<PeriodicTicks>(registry, registryLock, timeBars, *this);
}

ReceivePathHarness::~ReceivePathHarness() = default;

// Records of added servers are reset in place (their rows point at them); found
// and inserted ones are made again, so each input starts from the same state.
void ReceivePathHarness::ResetRecords()
{
    for (auto it = registry.begin(); it != registry.end();) {
        if (!it->second.saved) {
            it = registry.erase(it);
            continue;
        }
        DeviceInfo fresh;
        fresh.ip = it->second.ip;
        fresh.device = it->second.device;
        fresh.saved = true;
        // Assigning over the record keeps its address, and fields not copied above return to their
        // defaults.
        it->second = fresh;
        ++it;
    }
    for (const char *ip : kFoundServers) {
        DeviceInfo &info = registry.getOrInsert(QLatin1String(ip));
        info.ip = QLatin1String(ip);
    }
    timeBars.clear();
    view->UpdateDeviceToTable(QString());
    calls.clear();
}

void ReceivePathHarness::Feed(const QByteArray &input)
{
    ResetRecords();
    // An empty input still resets everything, which gives a caller the starting state to compare
    // with.
    if (input.isEmpty())
        return;
    const auto selector = static_cast<unsigned char>(input.at(0));
    QHostAddress sender;
    switch (selector & 3) {
    case 0: sender = Pick(kAddedServers, selector); break;
    case 1: sender = Pick(kFoundServers, selector); break;
    case 2: sender = Pick(kUnknownServers, selector); break;
    default: sender = QHostAddress(QStringLiteral("::1")); break;
    }
    const QByteArray body = input.mid(1);
    const QByteArray payload = (selector & 4) ? body : EnvelopeCodec().ScrambleBytes(body).toBase64();
    // Search replies enter found servers only while a search runs.
    if (selector & kDuringSearch)
        handler->BeginSearch();
    else
        handler->EndSearch();
    handler->HandleDatagram(payload, sender);
    // The tick must follow the reply: a device just reported as held by this computer is attached
    // here, within the same input.
    ticks->CountdownTick();
    // One pass of the event loop, as after each datagram in the window: the deferred
    // column sizing runs and posted events do not pile up between inputs.
    QCoreApplication::processEvents();
}

QString ReceivePathHarness::CurrentLocalIp() const
{
    return QLatin1String(kLocalIp);
}

void ReceivePathHarness::UpdateDeviceToTable(const DeviceInfo &info)
{
    view->UpdateDeviceToTable(info.ip);
}

void ReceivePathHarness::SendUdp(int iAction, const DeviceInfo &info)
{
    calls << QStringLiteral("send %1 %2").arg(iAction).arg(info.ip);
}

void ReceivePathHarness::DisConnectVhui(DeviceInfo info)
{
    calls << QStringLiteral("detach ") + info.ip;
}

void ReceivePathHarness::ShowDisconnectedBy(const QString &strIp, const QString &strCpuName, const QString &strByIp)
{
    // One arg call with three texts fills the places in a single pass, so a peer's name containing
    // "%3" stays as it is.
    calls << QStringLiteral("notify %1 %2:%3").arg(strIp, strCpuName, strByIp);
}

bool ReceivePathHarness::ConnectVhui(DeviceInfo info)
{
    calls << QStringLiteral("attach ") + info.ip;
    // Nothing is attached; the caller is told it worked, so the path after a successful attach
    // runs.
    return true;
}

void ReceivePathHarness::ResizeColumns(QProgressBar *bar)
{
    view->RefitRowOf(bar);
}
