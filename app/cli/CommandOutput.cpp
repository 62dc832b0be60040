#include "app/cli/CommandOutput.h"

#include "app/cli/ServerMatch.h"

#include <array>

namespace {

// Columns of the list line up on a terminal, where CJK characters take two cells.
int DisplayWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
                          || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60);
        width += wide ? 2 : 1;
    }
    return width;
}

QString Padded(const QString &text, int width)
{
    return text + QString(qMax(0, width - DisplayWidth(text)), QLatin1Char(' '));
}

} // namespace

QString CommandOutput::StateText(const ServerView &server)
{
    switch (server.awaiting) {
    case ServerView::Awaiting::Request: return tr("requesting");
    case ServerView::Awaiting::Release: return tr("releasing");
    case ServerView::Awaiting::FirstAnswer: return tr("waiting for the first answer");
    case ServerView::Awaiting::Password: return tr("waiting for its password");
    case ServerView::Awaiting::KeyringUnlock: return tr("waiting for the keyring to be unlocked");
    case ServerView::Awaiting::Nothing: break;
    }
    switch (server.state) {
    case Free: return tr("free");
    case LoginFailed: return tr("login failed");
    case OccupiedBySelf: return tr("connected here");
    case OccupiedByOther: return tr("held by another computer");
    case Busy: return tr("busy");
    default: return tr("offline");
    }
}

QString CommandOutput::ErrorText(const CommandResponse &response)
{
    const QString error = response.error;
    const QStringList d = response.details + QStringList{QString(), QString(), QString()};
    if (error == QLatin1String("unknown-name")) {
        const QString candidates = response.details.mid(1).join(QStringLiteral(", "));
        return candidates.isEmpty() ? tr("no server is named \"%1\"; no server has been added").arg(d[0])
                                    : tr("no server is named \"%1\"; the servers are: %2").arg(d[0], candidates);
    }
    if (error == QLatin1String("ambiguous-name"))
        return tr("\"%1\" names more than one server: %2").arg(d[0], response.details.mid(1).join(QStringLiteral(", ")));
    if (error == QLatin1String("offline"))
        return tr("%1 is offline").arg(d[0]);
    if (error == QLatin1String("releasing"))
        return tr("%1 is being released; --wait connects it once it is free").arg(d[0]);
    if (error == QLatin1String("password"))
        return tr("%1 waits for its password from the secret store; --wait connects it once it is free").arg(d[0]);
    if (error == QLatin1String("keyring-unlock"))
        return tr("%1 waits for the keyring to be unlocked; --wait connects it once it is free").arg(d[0]);
    if (error == QLatin1String("first-answer"))
        return tr("%1 has not answered yet; --wait connects it once it is free").arg(d[0]);
    if (error == QLatin1String("login-failed"))
        return tr("%1 refused the user name or password").arg(d[0]);
    if (error == QLatin1String("busy"))
        return tr("%1 is busy").arg(d[0]);
    if (error == QLatin1String("held-by-other"))
        return tr("%1 is held by %2 (%3)").arg(d[0], d[1], d[2]);
    if (error == QLatin1String("not-connected-here"))
        return tr("%1 is not connected to this computer").arg(d[0]);
    if (error == QLatin1String("timed-out"))
        return tr("%1: not done within %2 seconds").arg(d[0], d[1]);
    if (error == QLatin1String("removed"))
        return tr("%1 was deleted from the list").arg(d[0]);
    if (error == QLatin1String("other-user"))
        return tr("the running window belongs to another user");
    if (error == QLatin1String("not-running"))
        return tr("not running; start the window first");
    if (error == QLatin1String("unreachable"))
        return tr("cannot reach the running window: %1").arg(d[0]);
    if (error == QLatin1String("too-many-commands"))
        return tr("the running window has too many commands open; try again in a moment");
    if (error == QLatin1String("no-answer"))
        return tr("the running window did not answer");
    return tr("the running window refused the command (%1)").arg(error);
}

QString CommandOutput::ListText(const QList<ServerView> &servers)
{
    if (servers.isEmpty())
        return tr("No server has been added.") + QLatin1Char('\n');
    // The print queue column appears once any server is linked to one.
    bool linked = false;
    for (const ServerView &server : servers)
        linked = linked || !server.printQueue.isEmpty();
    std::vector<std::vector<QString>> rows;
    rows.push_back({tr("NAME"), tr("ADDRESS"), tr("STATE"), tr("HOLDER"), tr("TIME LEFT")});
    if (linked)
        rows.back().push_back(tr("PRINT QUEUE"));
    for (const ServerView &server : servers) {
        const QString holder = server.holderAddress.isEmpty()
                                   ? QStringLiteral("-")
                                   : QStringLiteral("%1 (%2)").arg(server.holderName, server.holderAddress);
        const QString left = server.unlimited ? tr("unlimited")
                             : server.secondsLeft < 0 ? QStringLiteral("-")
                                                      : tr("%1 s").arg(server.secondsLeft);
        rows.push_back({server.name, server.address, StateText(server), holder, left});
        if (linked)
            rows.back().push_back(PrintQueueText(server));
    }
    std::vector<int> widths(rows.front().size());
    for (const auto &row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = qMax(widths[c], DisplayWidth(row[c]));
    }
    QString text;
    for (const auto &row : rows) {
        QString line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? Padded(row[c], widths[c] + 2) : row[c];
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString CommandOutput::PrintQueueText(const ServerView &server)
{
    if (server.printQueue.isEmpty())
        return QStringLiteral("-");
    return server.printQueueMissing ? tr("%1 (missing)").arg(server.printQueue) : server.printQueue;
}

QString CommandOutput::DoneText(CommandKind kind, const CommandResponse &response)
{
    if (kind == CommandKind::List)
        return ListText(response.servers);
    if (kind == CommandKind::Link || kind == CommandKind::Unlink) {
        QString text;
        for (const ServerView &server : response.servers)
            text += (server.printQueue.isEmpty()
                         ? tr("%1 is linked to no print queue").arg(ServerLabel(server))
                         : tr("%1 is linked to the print queue %2").arg(ServerLabel(server), PrintQueueText(server)))
                    + QLatin1Char('\n');
        return text;
    }
    if (kind == CommandKind::DisconnectAll && response.servers.isEmpty())
        return tr("No device was connected to this computer.") + QLatin1Char('\n');
    QString text;
    for (const ServerView &server : response.servers) {
        const QString label = ServerLabel(server);
        if (kind == CommandKind::Connect)
            text += server.state == OccupiedBySelf && server.attached ? tr("%1 is connected to this computer").arg(label)
                                                                      : tr("%1: connect requested").arg(label);
        else
            text += server.state != OccupiedBySelf && !server.attached ? tr("%1 is released").arg(label)
                                                                       : tr("%1: release requested").arg(label);
        text += QLatin1Char('\n');
    }
    return text;
}
