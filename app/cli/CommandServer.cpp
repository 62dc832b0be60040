#include "app/cli/CommandServer.h"

#include "app/cli/CommandSocket.h"
#include "app/cli/ListenerGone.h"
#include "core/ZarnLog.h"

#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace {
// A request is a short line; anything longer is not one of ours.
constexpr qint64 kMaxRequestBytes = 16 * 1024;
}

CommandServer::CommandServer(ServerBoard &board, const QString &socketPath, QObject *parent)
    : QObject(parent)
    , path(socketPath)
    , dispatcher(board)
{
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, &CommandServer::Accept);
    connect(&relistenCheck, &QTimer::timeout, this, &CommandServer::ListenAgainIfLost);
}

CommandServer::~CommandServer()
{
    server.close();
}

bool CommandServer::Listen()
{
    if (path.isEmpty()) {
        ZINFO() << "No runtime folder: the command line cannot reach this window";
        return false;
    }
    bool listening = server.listen(path);
    if (!listening && server.serverError() == QAbstractSocket::AddressInUseError) {
        // Only one window runs per computer, so a socket nobody answers on is a leftover.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (!probe.waitForConnected(1000)) {
            QLocalServer::removeServer(path);
            listening = server.listen(path);
        }
    }
    ZINFO() << "Command socket" << path << (listening ? "true" : "false") << server.errorString();
    if (listening && !keepListening) {
        keepListening = true;
        relistenCheck.start(kRelistenCheckMs);
    }
    return listening;
}

void CommandServer::ListenAgainIfLost()
{
    if (!ListenerGone(QFile::encodeName(server.fullServerName()).constData()))
        return;
    // Qt gives the socket up, file and all, when an accept fails; a command would find no
    // window until the next start. Tried again each check until it works (descriptors free).
    ZINFO() << "Command socket lost:" << server.errorString() << "- listening again";
    server.close();
    Listen();
}

void CommandServer::Accept()
{
    while (QLocalSocket *socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // At the cap, the connection that has waited longest without sending its request
        // makes room: a flood of silent connections cannot keep a command out.
        if (openConnections >= kMaxConnections && !silentConnections.isEmpty())
            delete silentConnections.takeFirst();
        ++openConnections;
        connect(socket, &QObject::destroyed, this, [this, socket] {
            --openConnections;
            silentConnections.removeOne(socket);
        });
        if (openConnections > kMaxConnections) {
            CommandResponse busy;
            busy.exitCode = ExitRefused;
            busy.error = QStringLiteral("too-many-commands");
            socket->write(EncodeResponse(busy));
            socket->flush();
            // Closed at once: a flood of connections must not hold a descriptor each.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            ZINFO() << "Command from another user refused";
            CommandResponse refused;
            refused.exitCode = ExitRefused;
            refused.error = QStringLiteral("other-user");
            Answer(socket, refused);
            continue;
        }
        // A connection that sends nothing would hold its descriptor for good.
        auto *requestTimeout = new QTimer(socket);
        requestTimeout->setObjectName(QStringLiteral("requestTimeout"));
        requestTimeout->setSingleShot(true);
        connect(requestTimeout, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        requestTimeout->start(kRequestTimeoutMs);
        silentConnections.append(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        ReadRequest(socket);
    }
}

void CommandServer::ReadRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            socket->abort();
        return;
    }
    // One request per connection: whatever follows it is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    delete socket->findChild<QTimer *>(QStringLiteral("requestTimeout"), Qt::FindDirectChildrenOnly);
    silentConnections.removeOne(socket);
    const std::optional<CommandRequest> request = DecodeRequest(socket->readLine(kMaxRequestBytes));
    if (!request) {
        CommandResponse malformed;
        malformed.exitCode = ExitUsage;
        malformed.error = QStringLiteral("bad-request");
        Answer(socket, malformed);
        return;
    }
    ZINFO() << "Command" << EncodeRequest(*request).trimmed();
    QPointer<QLocalSocket> guarded(socket);
    dispatcher.Run(*request, socket, [guarded](const CommandResponse &response) {
        if (guarded)
            Answer(guarded, response);
    });
}

void CommandServer::Answer(QLocalSocket *socket, const CommandResponse &response)
{
    socket->write(EncodeResponse(response));
    socket->disconnectFromServer();
}
