#pragma once
// Drives the Add Device dialog the way a user does while the window's Add action
// runs it: waits out the search, notes the servers listed, picks one, types the
// account and password, presses OK. Gives up (Cancel) after `timeoutMs`.

#include <QString>
#include <QStringList>

class ZarnVirtualUSB;

struct AddDialogResult
{
    bool sawLoading = false;  // the dialog showed its search state first
    bool accepted = false;    // OK was pressed on the chosen server
    QStringList listed;       // addresses in the dialog's list at the input state
    QString filledUserName;   // the account the dialog filled in for the chosen server
};

// Clicks Add in `window` and returns when the dialog is closed. An empty `password`
// keeps what the dialog filled in.
AddDialogResult AddThroughDialog(ZarnVirtualUSB &window, const QString &ip, const QString &password = QString(),
                                 int timeoutMs = 15000);
