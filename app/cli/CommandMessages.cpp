/*
 * Translates requests and responses to single lines of JSON and back. Both directions read the
 * same key tables, so a word written by one is understood by the other. Decoding first has
 * ObjectOfLine accept the line as one JSON object and then checks the members; a failed check
 * gives nullopt for the whole message, not a partly filled one. Optional server members are more
 * lenient and fall back to defaults.
 */
#include "app/cli/CommandMessages.h"

#include "app/cli/RepeatedName.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <utility>

namespace {

constexpr int kMaxSeconds = 6000; // the row's spin box goes no higher
constexpr int kMaxTimeoutSeconds = 3600;

// A kind without an entry would be sent without a "command" member, and DecodeRequest would refuse
// it.
const std::array<std::pair<CommandKind, const char *>, 7> kCommandNames{{
    {CommandKind::List, "list"},
    {CommandKind::Connect, "connect"},
    {CommandKind::Disconnect, "disconnect"},
    {CommandKind::DisconnectAll, "disconnect-all"},
    {CommandKind::Link, "link"},
    {CommandKind::Unlink, "unlink"},
    {CommandKind::Show, "show"},
}};

// A state without an entry is sent as "offline", the fallback of StateKey. These words are also
// what ServerFromJson accepts.
const std::array<std::pair<int, const char *>, 6> kStateKeys{{
    {Free, "free"},
    {Offline, "offline"},
    {LoginFailed, "login-failed"},
    {OccupiedBySelf, "connected-here"},
    {OccupiedByOther, "held-by-other"},
    {Busy, "busy"},
}};

// Nothing has no entry on purpose: it is written as null, and a reader that finds no matching key
// keeps the default.
const std::array<std::pair<ServerView::Awaiting, const char *>, 5> kAwaitingKeys{{
    {ServerView::Awaiting::Request, "request"},
    {ServerView::Awaiting::Release, "release"},
    {ServerView::Awaiting::FirstAnswer, "first-answer"},
    {ServerView::Awaiting::Password, "password"},
    {ServerView::Awaiting::KeyringUnlock, "keyring-unlock"},
}};

// The line break marks the end of a message for a reader that uses canReadLine. Compact output has
// none of its own, and one inside a string is escaped.
QByteArray Line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> ObjectOfLine(const QByteArray &line)
{
    QJsonParseError error{};
    const QByteArray text = line.trimmed();
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // The repeated-name check gets the text because the parsed object holds a name just once and
    // could not show the repetition. It runs last, on text already known to be a JSON object.
    if (error.error != QJsonParseError::NoError || !document.isObject() || HasRepeatedName(text))
        return std::nullopt;
    return document.object();
}

// An integer member within [low, high], or `fallback` when absent; nullopt when malformed.
std::optional<int> IntMember(const QJsonObject &object, const char *key, int low, int high, int fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return fallback;
    // Something other than a number becomes -1e9, which fits an int, and is then refused by
    // isDouble. 2.5 is refused because int(2.5) is 2. An explicit null is not undefined, so it
    // counts as malformed and not as absent.
    const double number = value.toDouble(-1e9);
    if (!value.isDouble() || number != int(number) || number < low || number > high)
        return std::nullopt;
    return int(number);
}

QJsonObject ServerToJson(const ServerView &server)
{
    QJsonObject object{
        {QStringLiteral("name"), server.name},
        {QStringLiteral("address"), server.address},
        {QStringLiteral("state"), StateKey(server.state)},
        {QStringLiteral("unlimited"), server.unlimited},
        {QStringLiteral("attached"), server.attached},
    };
    object.insert(QStringLiteral("holder"),
                  server.holderAddress.isEmpty() && server.holderName.isEmpty()
                      ? QJsonValue(QJsonValue::Null)
                      : QJsonObject{{QStringLiteral("name"), server.holderName},
                                    {QStringLiteral("address"), server.holderAddress}});
    // 0 is a real value and stays 0; only a negative one, for no known time, is written as null.
    object.insert(QStringLiteral("secondsLeft"),
                  server.secondsLeft < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(server.secondsLeft));
    QJsonValue awaiting(QJsonValue::Null);
    for (const auto &[value, key] : kAwaitingKeys) {
        if (value == server.awaiting)
            awaiting = QLatin1String(key);
    }
    object.insert(QStringLiteral("awaiting"), awaiting);
    object.insert(QStringLiteral("printQueue"),
                  server.printQueue.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(server.printQueue));
    object.insert(QStringLiteral("printQueueMissing"), server.printQueueMissing);
    return object;
}

std::optional<ServerView> ServerFromJson(const QJsonObject &object)
{
    ServerView server;
    server.name = object.value(QStringLiteral("name")).toString();
    server.address = object.value(QStringLiteral("address")).toString();
    const QString state = object.value(QStringLiteral("state")).toString();
    bool known = false;
    for (const auto &[value, key] : kStateKeys) {
        if (state == QLatin1String(key)) {
            server.state = value;
            known = true;
        }
    }
    // State and address are the two members a view cannot do without: callers look rows up by
    // address, and an unknown state has no number to stand for it.
    if (!known || server.address.isEmpty())
        return std::nullopt;
    // A null holder gives an empty object here and so two empty strings, the same view that
    // ServerToJson wrote as null.
    const QJsonObject holder = object.value(QStringLiteral("holder")).toObject();
    server.holderName = holder.value(QStringLiteral("name")).toString();
    server.holderAddress = holder.value(QStringLiteral("address")).toString();
    // Turns null back into -1.
    server.secondsLeft = object.value(QStringLiteral("secondsLeft")).toInt(-1);
    server.unlimited = object.value(QStringLiteral("unlimited")).toBool();
    server.attached = object.value(QStringLiteral("attached")).toBool();
    server.printQueue = object.value(QStringLiteral("printQueue")).toString();
    server.printQueueMissing = object.value(QStringLiteral("printQueueMissing")).toBool();
    const QString awaiting = object.value(QStringLiteral("awaiting")).toString();
    // An unknown word is passed over and leaves the default, unlike an unknown state, which
    // refuses the server.
    for (const auto &[value, key] : kAwaitingKeys) {
        if (awaiting == QLatin1String(key))
            server.awaiting = value;
    }
    return server;
}

} // namespace

QString StateKey(int state)
{
    for (const auto &[value, key] : kStateKeys) {
        if (value == state)
            return QLatin1String(key);
    }
    return QStringLiteral("offline");
}

QByteArray EncodeRequest(const CommandRequest &request)
{
    QJsonObject object;
    for (const auto &[kind, name] : kCommandNames) {
        if (kind == request.kind)
            object.insert(QStringLiteral("command"), QLatin1String(name));
    }
    if (!request.target.isEmpty())
        object.insert(QStringLiteral("target"), request.target);
    if (!request.queue.isEmpty())
        object.insert(QStringLiteral("queue"), request.queue);
    // A negative number means not given and is left out, because DecodeRequest takes 0 as the
    // lowest; a missing member becomes -1 again there.
    if (request.seconds >= 0)
        object.insert(QStringLiteral("seconds"), request.seconds);
    object.insert(QStringLiteral("wait"), request.wait);
    object.insert(QStringLiteral("timeout"), request.timeoutSeconds);
    return Line(object);
}

std::optional<CommandRequest> DecodeRequest(const QByteArray &line)
{
    const std::optional<QJsonObject> object = ObjectOfLine(line);
    if (!object)
        return std::nullopt;
    CommandRequest request;
    const QString command = object->value(QStringLiteral("command")).toString();
    bool known = false;
    for (const auto &[kind, name] : kCommandNames) {
        if (command == QLatin1String(name)) {
            request.kind = kind;
            known = true;
        }
    }
    request.target = object->value(QStringLiteral("target")).toString();
    request.queue = object->value(QStringLiteral("queue")).toString();
    // An unknown command leaves the default kind in place, so this may be computed for the wrong
    // kind; the test of `known` below refuses the request anyway.
    const bool needsTarget = request.kind != CommandKind::List && request.kind != CommandKind::DisconnectAll
                             && request.kind != CommandKind::Show;
    // Equal means wrong: Link with an empty queue gives true == true, and List with a queue gives
    // false == false. A queue must come with Link and with no other kind.
    if ((request.kind == CommandKind::Link) == request.queue.isEmpty())
        return std::nullopt;
    const std::optional<int> seconds = IntMember(*object, "seconds", 0, kMaxSeconds, -1);
    const std::optional<int> timeout = IntMember(*object, "timeout", 1, kMaxTimeoutSeconds, request.timeoutSeconds);
    // The target follows the same pattern: Connect without one and List with one are both refused.
    if (!known || needsTarget == request.target.isEmpty() || !seconds || !timeout)
        return std::nullopt;
    request.seconds = *seconds;
    request.timeoutSeconds = *timeout;
    // A missing or non-boolean member reads as false, so the request does not wait.
    request.wait = object->value(QStringLiteral("wait")).toBool();
    return request;
}

QJsonObject ResponseToJson(const CommandResponse &response)
{
    QJsonArray servers;
    for (const ServerView &server : response.servers)
        servers.append(ServerToJson(server));
    QJsonObject object{
        {QStringLiteral("exit"), response.exitCode},
        {QStringLiteral("servers"), servers},
    };
    // Details are sent only along with an error; without one they are dropped. The servers member
    // is present even when empty.
    if (!response.error.isEmpty()) {
        object.insert(QStringLiteral("error"), response.error);
        object.insert(QStringLiteral("details"), QJsonArray::fromStringList(response.details));
    }
    return object;
}

QByteArray EncodeResponse(const CommandResponse &response)
{
    return Line(ResponseToJson(response));
}

std::optional<CommandResponse> DecodeResponse(const QByteArray &line)
{
    const std::optional<QJsonObject> object = ObjectOfLine(line);
    if (!object)
        return std::nullopt;
    CommandResponse response;
    // The fallback -1 lies outside the accepted 0 to 3, which lets the next test tell a missing
    // exit code from a valid one.
    const std::optional<int> exitCode = IntMember(*object, "exit", ExitDone, ExitNoInstance, -1);
    if (!exitCode || *exitCode < 0)
        return std::nullopt;
    response.exitCode = *exitCode;
    response.error = object->value(QStringLiteral("error")).toString();
    for (const QJsonValue &detail : object->value(QStringLiteral("details")).toArray())
        response.details << detail.toString();
    for (const QJsonValue &value : object->value(QStringLiteral("servers")).toArray()) {
        const std::optional<ServerView> server = ServerFromJson(value.toObject());
        // One unreadable server voids the whole response, so a script does not get a list with a
        // row silently missing; SendCommand then reports no-answer.
        if (!server)
            return std::nullopt;
        response.servers << *server;
    }
    return response;
}
