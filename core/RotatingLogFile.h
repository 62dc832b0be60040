#pragma once
// The program's log file in its data folder. It never grows past its cap: when the next
// line would pass it, the file becomes "<name>.1" (the older ones move up, the oldest
// goes) and a new one begins. Lines may come from any thread.

#include <QFile>
#include <QMutex>
#include <QString>
#include <QtGlobal>

class RotatingLogFile
{
public:
    static constexpr qint64 kDefaultMaxBytes = 1024 * 1024;

    explicit RotatingLogFile(const QString &strPath, qint64 iMaxBytes = kDefaultMaxBytes, int iKeptOldFiles = 1);
    RotatingLogFile(const RotatingLogFile &) = delete;
    RotatingLogFile &operator=(const RotatingLogFile &) = delete;

    QString Path() const { return path; }
    // Appends the line and a line end; false when the file cannot be written.
    bool Append(const QString &line);

    // "<dataDir>/ZarnVirtualUSB.log"
    static QString PathIn(const QString &dataDir);

private:
    bool OpenForAppend();
    void Rotate();

    const QString path;
    const qint64 maxBytes;
    const int keptOldFiles;
    QMutex mutex;
    QFile file;
};

// Writes every message of the framework's logger to `logFile` too (with its time and
// level), then hands it on to the handler that was installed before. Null stops writing.
void WriteMessagesTo(RotatingLogFile *logFile);
