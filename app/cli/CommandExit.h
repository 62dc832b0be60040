#pragma once
// Exit codes of the command line, as scripts see them.

enum CommandExit : int {
    ExitDone = 0,       // the command was carried out
    ExitRefused = 1,    // the server refused, or the servers' state does not allow it
    ExitUsage = 2,      // the command line, or the server it names, is wrong
    ExitNoInstance = 3, // no running program answers
};
