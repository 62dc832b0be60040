#include "tests/window/editing/EditingSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

void DriveWhenShown(QDialog *dialog, std::function<void()> drive)
{
    QTimer::singleShot(0, dialog, [dialog, drive] {
        if (QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 5000))
            drive();
        if (dialog->isVisible())
            dialog->reject();
    });
}
