#pragma once
// Before the USB client is started: the client file and every folder from its own up to the
// data folder must belong to the user and be changeable by nobody else. Otherwise someone
// else could have put a program there that would run as this user.

#include <QCoreApplication>
#include <QString>

class ClientFileCheck
{
    Q_DECLARE_TR_FUNCTIONS(ClientFileCheck)

public:
    // Empty when the client at `clientPath` may be started; otherwise the warning to show,
    // naming the file and why it is not started. `dataDir` is the data folder it lies in.
    static QString Refusal(const QString &clientPath, const QString &dataDir);
};
