#pragma once
// The command line's end: sends one request to the running window and waits for its
// response. When no window answers, the response says why, with exit code 3.

#include "app/cli/CommandMessages.h"

#include <QString>

CommandResponse SendCommand(const QString &socketPath, const CommandRequest &request);
