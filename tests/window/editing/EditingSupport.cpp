#include "tests/window/editing/EditingSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTimer>
#include <QtTest>

bool WriteConfigFile(const QString &dataDir, const QByteArray &iniText)
{
    const QString path = QDir(dataDir).absoluteFilePath(QStringLiteral("Resource/config.ini"));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(iniText) == iniText.size();
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ConfigValue(const QString &configPath, const QString &key)
{
    return QSettings(configPath, QSettings::IniFormat).value(key).toString();
}

QStringList ConfigGroups(const QString &configPath)
{
    QStringList groups = QSettings(configPath, QSettings::IniFormat).childGroups();
    groups.removeAll(QStringLiteral("Settings"));
    return groups;
}

int LoggedRequests(const QByteArray &emulatorLog, const QString &serverIp, int action)
{
    const QByteArray line = QStringLiteral("%1: action %2 from").arg(serverIp).arg(action).toLatin1();
    return emulatorLog.count(line);
}

namespace {
QMutex logMutex;
QStringList logLines;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;

// The environment of the tests turns debug lines off; the capture needs them.
void EnableDefaultDebug(QLoggingCategory *category)
{
    if (previousFilter)
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "default") == 0)
        category->setEnabled(QtDebugMsg, true);
}

void CaptureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&logMutex);
        logLines << message;
    }
    if (type != QtDebugMsg && previousHandler)
        previousHandler(type, context, message);
}
} // namespace

LogCapture::LogCapture()
{
    {
        QMutexLocker locker(&logMutex);
        logLines.clear();
    }
    previousFilter = QLoggingCategory::installFilter(EnableDefaultDebug);
    previousHandler = qInstallMessageHandler(CaptureMessage);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::installFilter(previousFilter);
}

int LogCapture::Count(const QString &part) const
{
    QMutexLocker locker(&logMutex);
    int count = 0;
    for (const QString &line : logLines)
        count += line.contains(part) ? 1 : 0;
    return count;
}

void DriveWhenShown(QDialog *dialog, std::function<void()> drive)
{
    QTimer::singleShot(0, dialog, [dialog, drive] {
        if (QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 5000))
            drive();
        if (dialog->isVisible())
            dialog->reject();
    });
}
