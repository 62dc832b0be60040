#pragma once
// Holds the user chose to extend. A server takes no request from the computer that holds
// its device, so a hold cannot be made longer while it lasts: it is requested again, for
// the same time, the moment it ends (as a hold without limit is). Plain logic, fed with
// each reply's outcome.

#include <QHash>
#include <QSet>
#include <QString>

class ExtendedHolds
{
public:
    enum class Step { Nothing, RequestAgain, Failed };

    // The hold of ip, taken for `time`, is to be taken again when it ends.
    void Extend(const QString &ip, const QString &time);
    void Forget(const QString &ip);
    // Cheap for the thousand replies that concern no extended hold.
    bool Watches(const QString &ip) const { return extended.contains(ip) || requested.contains(ip); }

    // After a reply from ip's server, with its device's state now. RequestAgain gives the
    // time to ask for; Failed: the device went elsewhere before it could be taken again.
    Step Next(const QString &ip, int state, QString *time);
    // The server's answer to the request made again; true when it refused it.
    bool RefusedAgain(const QString &ip, bool granted);

private:
    QHash<QString, QString> extended; // ip → time, until the hold ends
    QSet<QString> requested;          // requested again, until the server answers
};
