#pragma once
// What the command line and the running window say to each other over the local
// socket: one request line from the command, one response line from the window,
// each a compact JSON object. The same response object, with its message, is what
// --json prints.

#include "app/cli/CommandExit.h"
#include "core/DeviceInfo.h"
#include "core/ServerStatus.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Show: a second start of the program asks the running window to come forward.
enum class CommandKind { List, Connect, Disconnect, DisconnectAll, Link, Unlink, Show };

struct CommandRequest
{
    CommandKind kind = CommandKind::List;
    QString target;          // a row's server name or address (connect, disconnect, link, unlink)
    QString queue;           // the print queue to link
    int seconds = -1;        // occupancy time for connect; -1 keeps the row's own
    bool wait = false;       // answer only once the device is attached / released
    int timeoutSeconds = 30; // how long a wait may take
};

// One row of the window as the command line sees it.
using ServerView = ServerStatus;

struct CommandResponse
{
    int exitCode = ExitDone;
    QString error;         // what went wrong, as a key (see CommandOutput); empty when done
    QStringList details;   // the values the error's text names
    QList<ServerView> servers;
};

// The state as a stable word for scripts: "free", "offline", ...
QString StateKey(int state);

QByteArray EncodeRequest(const CommandRequest &request);
std::optional<CommandRequest> DecodeRequest(const QByteArray &line);

QJsonObject ResponseToJson(const CommandResponse &response);
QByteArray EncodeResponse(const CommandResponse &response);
std::optional<CommandResponse> DecodeResponse(const QByteArray &line);
