#pragma once
// Opens the log file for appending only when it is what the program made: a plain file of
// the user's, with no other name. A link (or any other file) put in its place is refused,
// never written through, so a planted name cannot make the program append to another file.
// Plain C++, so that the Windows side stays free of Qt types.

#include <string>

enum class LogFileRefusal
{
    None,
    Link,           // a symbolic link, a reparse point, or a file with more than one name
    NotAPlainFile,  // a folder, a FIFO, a device
    OwnedByAnother,
    CannotOpen,     // missing and not creatable, or not writable
};

struct OpenedLogFile
{
    int fd = -1;  // a C runtime descriptor open for appending; -1 when refused
    LogFileRefusal refusal = LogFileRefusal::CannotOpen;
};

// `utf8Path` names the file; it is made (owner-only) when missing. A file of the user's
// that the group or others may read or write loses those permissions.
OpenedLogFile OpenLogFileForAppend(const std::string &utf8Path);
