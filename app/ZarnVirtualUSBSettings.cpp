// The main window's use of the settings file: reading the stored servers and the
// language at start-up, writing a server's group and the language, and telling the
// user when the file or the secret store cannot be used.

#include "app/DataDirectory.h"
#include "app/ZarnVirtualUSB.h"
#include "core/ZarnLog.h"
#include "devices/DeviceTableView.h"
#include "core/ActionCode.h"
#include "settings/ConfigStore.h"
#include "ui_ZarnVirtualUSB.h"

#include <QLocale>
#include <QSignalBlocker>
#include <QMutex>

#include <mutex>

void ZarnVirtualUSB::InitConfigSetting()
{
    // The data folder was closed to others at start-up, before the client file check.
    settings = std::make_unique<ConfigStore>(
        ConfigStore::ConfigFilePath(DataDirectory()),
        [this](const ConfigStore &store, const ConfigStore::Condition &condition) {
            TellSettingsProblem(store.FilePath(), condition);
        });
}

void ZarnVirtualUSB::ReadConfigSetting()
{
    const ConfigStore::Contents contents = settings->ReadContents();
    holdWatch.SetWarnSeconds(contents.iWarnSeconds);
    closeToTray = contents.bCloseToTray;
    {
        const QSignalBlocker quiet(ui->actionCloseToTray);
        ui->actionCloseToTray->setChecked(closeToTray);
    }
    CreateTrayIcon();
    for (const QString &group : contents.serverGroups)
        ReadConfigSettingToMapInfo(group);

    int language = contents.iLanguage;
    if (language == FollowSystem)
        language = QLocale().language() == QLocale::Chinese ? Chinese : English;
    // A hand-edited value other than 0 and 1 shows English and is kept as it is.
    (language == Chinese ? ui->actionChinese : ui->actionEnglish)->setChecked(true);
    SwitchLanguage(ELanguage(language));
}

void ZarnVirtualUSB::ReadConfigSettingToMapInfo(const QString &strAddr)
{
    ZTRACE() << " strAddr:" << strAddr;
    if (mapInfo.contains(strAddr))
        return;
    DeviceInfo &record = mapInfo.getOrInsert(strAddr);
    record.saved = true;
    settings->ReadServer(strAddr, configReadCounter++, &record);
    tableView->AddDeviceToTable(&record);
    if (record.passwordUnavailable) {
        // Shown as needing its password; the poll tick asks the secret store again.
        record.state = LoginFailed;
        record.refreshRow = true;
        tableView->UpdateDeviceToTable(record.ip);
        passwordsWaiting = true;
        TellPasswordsUnavailable();
        return;
    }
    SendUdp(Login, record);
}

void ZarnVirtualUSB::RetryUnavailablePasswords()
{
    if (!passwordsWaiting || !settings || !passwordRetry.Due())
        return;
    // Every holder of the lock runs on this thread: a held lock means a box of a holder is open.
    std::unique_lock<QMutex> lock(mapMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    for (auto &entry : mapInfo) {
        DeviceInfo &record = entry.second;
        if (!record.saved || !record.passwordUnavailable)
            continue;
        // A store that does not answer one server answers no other: one try a tick is enough.
        if (!settings->ReadPassword(entry.first, &record)) {
            passwordRetry.Failed();
            return;
        }
        ZINFO() << QStringLiteral("The stored password of %1 is available again").arg(record.ip);
        record.state = Offline;
        record.refreshRow = true;
        tableView->UpdateDeviceToTable(record.ip);
        SendUdp(Login, record);
    }
    passwordRetry.Reset();
    passwordsWaiting = false;
}

void ZarnVirtualUSB::WriteMapInfoToConfigSetting(DeviceInfo *pDeviceInfo)
{
    const ConfigStore::WriteResult result = settings->WriteServer(*pDeviceInfo);
    if (result == ConfigStore::WriteResult::WrittenWithoutPassword)
        TellPasswordsCannotBeSaved();
    else if (result == ConfigStore::WriteResult::Refused)
        ZINFO() << "Not stored, the address cannot name a settings group:" << pDeviceInfo->ip;
}

void ZarnVirtualUSB::WriteLanguageSetting()
{
    if (settings)
        settings->WriteLanguage(currentLanguage);
}

// Callers may hold the registry lock, so the box opens later from the event loop.
void ZarnVirtualUSB::WarnLater(const QString &strText)
{
    Notices::WarnLater(this, tr("Warning"), strText);
}

void ZarnVirtualUSB::TellPasswordsCannotBeSaved()
{
    ZINFO() << "No secret store reachable: passwords are kept for this session only";
    if (passwordStoreWarned)
        return;
    passwordStoreWarned = true;
    WarnLater(tr("Passwords cannot be saved: no secret store is available. "
                 "They are kept until the program ends."));
}

void ZarnVirtualUSB::TellPasswordsUnavailable()
{
    if (storedPasswordsWarned)
        return;
    storedPasswordsWarned = true;
    WarnLater(tr("Stored passwords cannot be read: no secret store is available. "
                 "Their servers wait until it is, or until you enter the password again."));
}

void ZarnVirtualUSB::TellSettingsProblem(const QString &strFile, const ConfigStore::Condition &condition)
{
    QString reason;
    switch (condition.problem) {
    case ConfigStore::Problem::None:
        return;
    case ConfigStore::Problem::IsFolder:
        reason = tr("it is a folder");
        break;
    case ConfigStore::Problem::NotReadable:
        reason = tr("it cannot be read");
        break;
    case ConfigStore::Problem::NotParsed:
        reason = tr("some of its text is not settings");
        break;
    case ConfigStore::Problem::NotWritable:
        reason = tr("it cannot be written");
        break;
    }
    // The store reports its first problem once; the log has every one.
    if (condition.problem == ConfigStore::Problem::NotParsed && !condition.keptCopy.isEmpty())
        WarnLater(tr("The settings file %1 cannot be read in full: %2. "
                     "What could be read is used, and the file as it was is kept as %3.")
                      .arg(strFile, reason, condition.keptCopy));
    else
        WarnLater(tr("The settings file %1 cannot be used: %2. "
                     "Changes are kept until the program ends.")
                      .arg(strFile, reason));
}
