#pragma once
// The program's log file in its data folder. It never grows past its cap: when the next
// line would pass it, the file becomes "<name>.1" (the older ones move up, the oldest
// goes) and a new one begins. When that cannot be done (a read-only folder, say), or the
// file's name holds a link or another's file, writing stops for the run: the cap holds
// whatever the folder allows, and nothing is written through a planted name. Lines may
// come from any thread.

#include <QFile>
#include <QMutex>
#include <QString>
#include <QtGlobal>

class RotatingLogFile
{
public:
    static constexpr qint64 kDefaultMaxBytes = 1024 * 1024;

    // Why writing stopped.
    enum class Stop
    {
        None,
        Refused,       // the name holds a link, a file of another user, or no plain file
        CannotOpen,    // the file cannot be made or written
        CannotRotate,  // full, and the older files cannot be moved up
    };

    explicit RotatingLogFile(const QString &strPath, qint64 iMaxBytes = kDefaultMaxBytes, int iKeptOldFiles = 1);
    RotatingLogFile(const RotatingLogFile &) = delete;
    RotatingLogFile &operator=(const RotatingLogFile &) = delete;

    QString Path() const { return path; }
    // Appends the line and a line end; false when the file cannot be written.
    bool Append(const QString &line);

    Stop Stopped() const;
    // What stopped writing, in one English line, the first time only it is asked after
    // writing stopped (it is said once); empty otherwise.
    QString TakeStopNotice();

    // "<dataDir>/ZarnVirtualUSB.log"
    static QString PathIn(const QString &dataDir);

private:
    bool OpenForAppend();
    bool Rotate();
    void StopWriting(Stop why, const QString &detail);

    const QString path;
    const qint64 maxBytes;
    const int keptOldFiles;
    mutable QMutex mutex;
    QFile file;
    Stop stop = Stop::None;
    QString stopNotice;
};

// The log file that messages are written to (WriteMessagesTo); null when there is none.
RotatingLogFile *ProgramLogFile();

// Writes every message of the framework's logger to `logFile` too (with its time and
// level), then hands it on to the handler that was installed before; the line that says
// why writing stopped goes to that handler once. Null stops writing.
void WriteMessagesTo(RotatingLogFile *logFile);
