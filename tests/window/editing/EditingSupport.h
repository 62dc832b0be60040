#pragma once
// Helpers of the main-window editing tests: settings files written before a window
// starts, the emulator's datagram log, the program's log lines and modal dialogs.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

// Writes `iniText` as <dataDir>/Resource/config.ini, making the folders.
bool WriteConfigFile(const QString &dataDir, const QByteArray &iniText);
QByteArray ReadFileBytes(const QString &path);
// One value of the settings file as it is on disk now.
QString ConfigValue(const QString &configPath, const QString &key);
QStringList ConfigGroups(const QString &configPath);

// How many datagrams of `action` the emulator's server `serverIp` logged.
int LoggedRequests(const QByteArray &emulatorLog, const QString &serverIp, int action);

// Runs `drive` from the event loop as soon as `dialog` shows (inside its exec()), then
// rejects the dialog if it is still open, so a failed check never leaves it hanging.
void DriveWhenShown(QDialog *dialog, std::function<void()> drive);
