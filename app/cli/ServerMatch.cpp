#include "app/cli/ServerMatch.h"

QString ServerLabel(const ServerView &server)
{
    return server.name == server.address ? server.address
                                         : QStringLiteral("%1 (%2)").arg(server.name, server.address);
}

ServerMatch MatchServer(const QList<ServerView> &servers, const QString &nameOrAddress)
{
    ServerMatch match;
    QList<int> named;
    for (int i = 0; i < servers.size(); ++i) {
        if (servers[i].address == nameOrAddress) {
            match.index = i;
            return match;
        }
        if (servers[i].name == nameOrAddress)
            named << i;
    }
    if (named.size() == 1) {
        match.index = named.first();
        return match;
    }
    match.ambiguous = named.size() > 1;
    for (int i = 0; i < servers.size(); ++i) {
        if (!match.ambiguous || named.contains(i))
            match.candidates << ServerLabel(servers[i]);
    }
    return match;
}
