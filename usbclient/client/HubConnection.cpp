#include "usbclient/client/HubConnection.h"

#include <QDebug>

#include <algorithm>
#include <utility>

namespace {
// A hub line is short; more than this without a line end is not the hub protocol.
constexpr qint64 kMaxLineBytes = 4096;
// What the socket keeps unread at most: a hub that sends faster than it is read waits.
constexpr qint64 kReadBufferBytes = 4 * kMaxLineBytes;
} // namespace

HubConnection::HubConnection(const QString &hubIp, quint16 hubPort, QObject *parent)
    : QObject(parent)
    , ip(hubIp)
    , port(hubPort)
    , log(hubIp)
{
    socket.setReadBufferSize(kReadBufferBytes);
    answerTimer.setSingleShot(true);
    answerTimer.setInterval(kAnswerTimeoutMs);
    connect(&answerTimer, &QTimer::timeout, this, [this] {
        log.Note(QStringLiteral("did not answer in time"));
        FinishLearning(false);
    });
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &HubConnection::Retry);
    connect(&socket, &QTcpSocket::connected, this, [this] { SendLine("HUB"); });
    connect(&socket, &QTcpSocket::readyRead, this, &HubConnection::ReadLines);
    connect(&socket, &QTcpSocket::disconnected, this, &HubConnection::Lost);
    connect(&socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        log.Note(QStringLiteral("connection: ") + socket.errorString());
        if (socket.state() != QAbstractSocket::ConnectedState)
            Lost();
    });
}

HubConnection::~HubConnection()
{
    Close();
}

void HubConnection::Learn(std::function<void()> done)
{
    learned = std::move(done);
    learning = true;
    devices.clear();
    devicesCut = false;
    answerTimer.start();
    if (socket.state() == QAbstractSocket::ConnectedState)
        SendLine("HUB");
    else if (socket.state() == QAbstractSocket::UnconnectedState)
        socket.connectToHost(ip, port);
}

bool HubConnection::HasDeviceNotAskedFor() const
{
    return std::any_of(devices.begin(), devices.end(), [this](const auto &device) { return wanted.count(device.first) == 0; });
}

bool HubConnection::Use(int number)
{
    if (!IsConnected() || devices.count(number) == 0)
        return false;
    wanted.insert(number);
    if (inUse.count(number) == 0)
        SendUse(number);
    return true;
}

void HubConnection::SendUse(int number)
{
    SendLine("USE " + QByteArray::number(number));
    inUse.insert(number);
    useAnswers.push_back(number);
}

void HubConnection::Close()
{
    answerTimer.stop();
    retryTimer.stop();
    learning = false;
    learned = nullptr;
    wanted.clear();
    useAnswers.clear();
    if (IsConnected()) {
        for (int number : inUse)
            SendLine("STOP " + QByteArray::number(number));
        // Hands the lines to the system, which still sends them after the close.
        socket.flush();
    }
    inUse.clear();
    // Closed for good: the end of the connection is no loss to try again after.
    disconnect(&socket, nullptr, this, nullptr);
    socket.abort();
}

void HubConnection::SendLine(const QByteArray &line)
{
    log.Note(QStringLiteral("<- ") + QString::fromLatin1(line));
    socket.write(line + '\n');
}

void HubConnection::ReadLines()
{
    while (socket.canReadLine()) {
        QByteArray line = socket.readLine(kMaxLineBytes + 1);
        if (!line.endsWith('\n')) {
            log.Note(QStringLiteral("sends lines longer than %1 bytes, dropped").arg(kMaxLineBytes));
            socket.abort();
            return;
        }
        line.chop(1);
        HandleLine(line);
    }
    if (socket.bytesAvailable() > kMaxLineBytes) {
        log.Note(QStringLiteral("sends no lines, dropped"));
        socket.abort();
    }
}

void HubConnection::HandleLine(const QByteArray &bytes)
{
    log.Received(bytes);
    const QString line = QString::fromUtf8(bytes).trimmed();
    if ((line == QLatin1String("OK") || line == QLatin1String("BUSY")) && !useAnswers.empty()) {
        const int number = useAnswers.front();
        useAnswers.pop_front();
        if (line == QLatin1String("BUSY")) {
            // The hub answers: asking again soon costs little, and the device may be free soon.
            inUse.erase(number);
            if (!retryTimer.isActive())
                retryTimer.start(kRetryMs);
        }
        return;
    }
    if (!learning)
        return;
    if (line.startsWith(QLatin1String("NAME "))) {
        name = line.mid(5).trimmed();
    } else if (line.startsWith(QLatin1String("DEVICE "))) {
        const QString rest = line.mid(7);
        const int space = rest.indexOf(QLatin1Char(' '));
        bool isNumber = false;
        const int number = rest.left(space < 0 ? rest.size() : space).toInt(&isNumber);
        if (isNumber)
            AddDevice(number, space < 0 ? QString() : rest.mid(space + 1).trimmed());
    } else if (line == QLatin1String("END")) {
        FinishLearning(true);
    }
}

void HubConnection::AddDevice(int number, QString product)
{
    if (devices.count(number) == 0 && int(devices.size()) >= kMaxDevices) {
        if (!std::exchange(devicesCut, true))
            log.Note(QStringLiteral("tells more than %1 devices; the rest are left out").arg(kMaxDevices));
        return;
    }
    // A product text only labels the device in the list, whose reply must hold every device.
    if (product.size() > kMaxProductChars)
        product = product.left(kMaxProductChars - 3) + QStringLiteral("...");
    devices[number] = std::move(product);
}

void HubConnection::FinishLearning(bool complete)
{
    answerTimer.stop();
    learning = false;
    if (complete && IsConnected())
        retryDelayMs = kRetryMs;
    else
        RetryLater();
    if (auto done = std::exchange(learned, nullptr))
        done();
    ResumeUses();
}

void HubConnection::Lost()
{
    if (!inUse.empty())
        log.Note(QStringLiteral("lost, its devices are no longer in use; trying again"));
    inUse.clear();
    useAnswers.clear();
    devices.clear();
    if (learning)
        FinishLearning(false);
    RetryLater();
}

void HubConnection::ResumeUses()
{
    if (wanted.empty())
        return;
    if (!IsConnected()) {
        // Refused, unreachable or still connecting after the answer time: start over later.
        socket.abort();
        RetryLater();
        return;
    }
    bool missing = false;
    for (int number : wanted) {
        if (inUse.count(number) != 0)
            continue;
        if (devices.count(number) != 0)
            SendUse(number);
        else
            missing = true;
    }
    // The hub did not list the device (yet): ask it again later.
    if (missing)
        RetryLater();
}

void HubConnection::RetryLater()
{
    // Several signs of one failure (an error, then the lost connection) make one try.
    if (retryTimer.isActive())
        return;
    retryTimer.start(retryDelayMs);
    retryDelayMs = qMin(2 * retryDelayMs, kMaxRetryMs);
}

void HubConnection::Retry()
{
    if (learning)
        return;
    // Learning connects first when needed, and then takes the uses up again.
    Learn(nullptr);
}
