#include "core/RotatingLogFile.h"

#include "core/LogFileOpen.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <atomic>

namespace {

const char *RefusalText(LogFileRefusal refusal)
{
    switch (refusal) {
    case LogFileRefusal::Link: return "it is a link or has another name";
    case LogFileRefusal::NotAPlainFile: return "it is no plain file";
    case LogFileRefusal::OwnedByAnother: return "it belongs to another user";
    case LogFileRefusal::CannotOpen:
    case LogFileRefusal::None: break;
    }
    return "it cannot be made or written";
}

} // namespace

RotatingLogFile::RotatingLogFile(const QString &strPath, qint64 iMaxBytes, int iKeptOldFiles)
    : path(strPath), maxBytes(iMaxBytes), keptOldFiles(qMax(1, iKeptOldFiles))
{
}

QString RotatingLogFile::PathIn(const QString &dataDir)
{
    return QDir(dataDir).absoluteFilePath(QStringLiteral("ZarnVirtualUSB.log"));
}

void RotatingLogFile::StopWriting(Stop why, const QString &detail)
{
    file.close();
    stop = why;
    stopNotice = QStringLiteral("The log file %1 is no longer written: %2").arg(QDir::toNativeSeparators(path), detail);
}

bool RotatingLogFile::OpenForAppend()
{
    if (file.isOpen())
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const OpenedLogFile opened = OpenLogFileForAppend(path.toUtf8().toStdString());
    if (opened.fd < 0) {
        StopWriting(opened.refusal == LogFileRefusal::CannotOpen ? Stop::CannotOpen : Stop::Refused,
                    QLatin1String(RefusalText(opened.refusal)));
        return false;
    }
    return file.open(opened.fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle);
}

// Moves each file up one place; false (and nothing more is moved) when one cannot be.
bool RotatingLogFile::Rotate()
{
    file.close();
    const auto numbered = [this](int n) { return path + QLatin1Char('.') + QString::number(n); };
    // A link there counts as present (it is removed or moved, never what it points to).
    const auto present = [](const QString &name) { return QFileInfo(name).exists() || QFileInfo(name).isSymLink(); };
    if (present(numbered(keptOldFiles)) && !QFile::remove(numbered(keptOldFiles)))
        return false;
    for (int n = keptOldFiles - 1; n >= 1; --n) {
        if (present(numbered(n)) && !QFile::rename(numbered(n), numbered(n + 1)))
            return false;
    }
    return QFile::rename(path, numbered(1));
}

bool RotatingLogFile::Append(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    // A single line longer than the cap is cut, so the file keeps to it.
    if (bytes.size() > maxBytes)
        bytes = bytes.left(int(maxBytes - 1)) + '\n';
    QMutexLocker lock(&mutex);
    if (stop != Stop::None || !OpenForAppend())
        return false;
    if (file.size() > 0 && file.size() + bytes.size() > maxBytes) {
        if (!Rotate()) {
            StopWriting(Stop::CannotRotate,
                        QStringLiteral("it reached its limit of %1 bytes and the older files cannot be moved up").arg(maxBytes));
            return false;
        }
        if (!OpenForAppend())
            return false;
    }
    const bool written = file.write(bytes) == bytes.size();
    file.flush();
    return written;
}

RotatingLogFile::Stop RotatingLogFile::Stopped() const
{
    QMutexLocker lock(&mutex);
    return stop;
}

QString RotatingLogFile::TakeStopNotice()
{
    QMutexLocker lock(&mutex);
    QString notice;
    notice.swap(stopNotice);
    return notice;
}

namespace {

std::atomic<RotatingLogFile *> g_logFile{nullptr};
QtMessageHandler g_previousHandler = nullptr;

const char *LevelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

void WriteMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QString stopNotice;
    if (RotatingLogFile *logFile = g_logFile.load()) {
        if (!logFile->Append(QStringLiteral("%1 %2 %3")
                                 .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                      QLatin1String(LevelName(type)), message)))
            stopNotice = logFile->TakeStopNotice();
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
        if (!stopNotice.isEmpty())
            g_previousHandler(QtWarningMsg, context, stopNotice);
    }
}

} // namespace

RotatingLogFile *ProgramLogFile()
{
    return g_logFile.load();
}

void WriteMessagesTo(RotatingLogFile *logFile)
{
    g_logFile.store(logFile);
    static const bool installed = [] {
        g_previousHandler = qInstallMessageHandler(WriteMessage);
        return true;
    }();
    Q_UNUSED(installed);
}
