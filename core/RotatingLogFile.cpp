#include "core/RotatingLogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <atomic>

RotatingLogFile::RotatingLogFile(const QString &strPath, qint64 iMaxBytes, int iKeptOldFiles)
    : path(strPath), maxBytes(iMaxBytes), keptOldFiles(qMax(1, iKeptOldFiles)), file(strPath)
{
}

QString RotatingLogFile::PathIn(const QString &dataDir)
{
    return QDir(dataDir).absoluteFilePath(QStringLiteral("ZarnVirtualUSB.log"));
}

bool RotatingLogFile::OpenForAppend()
{
    if (file.isOpen())
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void RotatingLogFile::Rotate()
{
    file.close();
    const auto numbered = [this](int n) { return path + QLatin1Char('.') + QString::number(n); };
    QFile::remove(numbered(keptOldFiles));
    for (int n = keptOldFiles - 1; n >= 1; --n)
        QFile::rename(numbered(n), numbered(n + 1));
    QFile::rename(path, numbered(1));
}

bool RotatingLogFile::Append(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    // A single line longer than the cap is cut, so the file keeps to it.
    if (bytes.size() > maxBytes)
        bytes = bytes.left(int(maxBytes - 1)) + '\n';
    QMutexLocker lock(&mutex);
    if (!OpenForAppend())
        return false;
    if (file.size() > 0 && file.size() + bytes.size() > maxBytes) {
        Rotate();
        if (!OpenForAppend())
            return false;
    }
    const bool written = file.write(bytes) == bytes.size();
    file.flush();
    return written;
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
    if (RotatingLogFile *logFile = g_logFile.load()) {
        logFile->Append(QStringLiteral("%1 %2 %3")
                            .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                 QLatin1String(LevelName(type)), message));
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void WriteMessagesTo(RotatingLogFile *logFile)
{
    g_logFile.store(logFile);
    static const bool installed = [] {
        g_previousHandler = qInstallMessageHandler(WriteMessage);
        return true;
    }();
    Q_UNUSED(installed);
}
