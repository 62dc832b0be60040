#pragma once
// The "Data" object of each request, built from what RequestInputs holds of a record.

#include "protocol/RequestInputs.h"

#include <QJsonObject>
#include <QString>

// Fills *pData with exactly the members of iAction (see ActionCode) and logs the
// request. Returns false when nothing must be sent: an unknown action, or a
// server action for a record without address. The password is never logged.
bool BuildRequest(int iAction, const RequestInputs &inputs, QJsonObject *pData);

// The log line of a server action that is about to go out (Login, Disconnect and
// ForceDisconnect have one), for a request sent again without being built again.
void LogOutgoingRequest(int iAction, const QString &strIp);
