/*
 * Opens a local socket for one exchange, a request line out and a response line back, and blocks
 * until it ends, so no event loop has to run. A failure on the way becomes a CommandResponse too,
 * so the caller handles one type. The error key tells how far it got: not-running, unreachable or
 * no-answer.
 */
#include "app/cli/CommandClient.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace {

// A window that takes longer than this beyond the command's own wait does not answer.
constexpr int kAnswerMarginMs = 10000;

CommandResponse NoInstance(const QString &error, const QString &detail = QString())
{
    CommandResponse response;
    response.exitCode = ExitNoInstance;
    response.error = error;
    if (!detail.isEmpty())
        response.details << detail;
    return response;
}

} // namespace

CommandResponse SendCommand(const QString &socketPath, const CommandRequest &request)
{
    if (socketPath.isEmpty())
        return NoInstance(QStringLiteral("not-running"));
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(3000)) {
        const bool absent = socket.error() == QLocalSocket::ServerNotFoundError
                            || socket.error() == QLocalSocket::ConnectionRefusedError;
        return absent ? NoInstance(QStringLiteral("not-running"))
                      : NoInstance(QStringLiteral("unreachable"), socket.errorString());
    }
    socket.write(EncodeRequest(request));
    // A waiting request with a limit of 30 gets 30 * 1000 + 10000 = 40000 ms; one that does not
    // wait gets 10000 ms, whatever its timeout says.
    QDeadlineTimer deadline((request.wait ? request.timeoutSeconds * 1000 : 0) + kAnswerMarginMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired())
            return NoInstance(QStringLiteral("no-answer"));
        // A closed connection keeps what arrived before it closed.
        if (!socket.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)))
            && socket.state() != QLocalSocket::ConnectedState)
            break;
    }
    if (!socket.canReadLine())
        return NoInstance(QStringLiteral("no-answer"));
    const std::optional<CommandResponse> response = DecodeResponse(socket.readLine());
    return response ? *response : NoInstance(QStringLiteral("no-answer"));
}
