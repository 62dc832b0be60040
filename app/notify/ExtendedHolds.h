#pragma once
// Holds the user chose to extend. A server takes no request from the computer that holds
// its device, so a hold cannot be made longer while it lasts: it is kept past its end (the
// record's keepAtEnd), so the server's own clock ends it and it is requested again at once,
// for the same time, while the USB client keeps the device. Once taken again, the new hold
// ends as any other. Plain logic, fed with each reply's outcome.

#include <QHash>
#include <QString>

class ExtendedHolds
{
public:
    enum class Step { Nothing, TakenAgain, Failed };

    // The hold of ip is to be taken again when it ends.
    void Extend(const QString &ip);
    void Forget(const QString &ip);
    // Whether ip's hold is to be kept at its end.
    bool Keeps(const QString &ip) const { return ended.contains(ip); }

    // After a reply from ip's server, with its device's state now. TakenAgain and Failed
    // end the extension: the device is held here again, or went to another computer first.
    Step Next(const QString &ip, int state);
    // The server's answer to a request for ip; true when it refused the request made again
    // at the hold's end (the extension is over then).
    bool RefusedAgain(const QString &ip, bool granted);

private:
    QHash<QString, bool> ended; // ip → its first hold has ended (the server reported it free)
};
