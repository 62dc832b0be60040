#include "app/cli/CommandServer.h"

#include "app/cli/CommandSocket.h"
#include "core/ZarnLog.h"

#include <QLocalSocket>
#include <QPointer>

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
    return listening;
}

void CommandServer::Accept()
{
    while (QLocalSocket *socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            ZINFO() << "Command from another user refused";
            CommandResponse refused;
            refused.exitCode = ExitRefused;
            refused.error = QStringLiteral("other-user");
            Answer(socket, refused);
            continue;
        }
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
