#pragma once
// "Connect when free": the servers this computer waits for while another one holds their
// device. A server is armed, requested once a state shows it free, and done once it is
// held here; when another computer wins the race for it, it is armed again. Plain rules,
// fed with each reply's state; whoever holds them sends the request and tells the user.

#include <QSet>
#include <QString>

class ConnectWhenFree
{
public:
    // What a state seen for a server asks of the holder of these rules.
    enum class Step {
        Nothing,  // not waited for, or nothing changed
        Request,  // free now: request it (it is marked requested)
        Granted,  // held here now: the wait is over
        LostRace, // another computer took it first: waiting again
    };

    void Arm(const QString &ip);
    // Ends any wait for the server (cancelled, deleted, or the window closes).
    void Cancel(const QString &ip);
    void CancelAll();
    // Armed or requested: the user's choice is still on.
    bool IsOn(const QString &ip) const;

    Step Next(const QString &ip, int state);

private:
    QSet<QString> armed;
    QSet<QString> requested;
};
