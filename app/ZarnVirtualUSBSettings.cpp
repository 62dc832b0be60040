// The main window's use of the settings file: reading the stored servers and the
// language at start-up, writing a server's group and the language, and telling the
// user when the file or the secret store cannot be used.

#include "app/DataDirectory.h"
#include "app/ZarnVirtualUSB.h"
#include "app/print/PrintJobHolds.h"
#include "core/ZarnLog.h"
#include "devices/DeviceTableView.h"
#include "core/ActionCode.h"
#include "settings/ConfigStore.h"
#include "ui_ZarnVirtualUSB.h"

#include <QLocale>
#include <QTimer>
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
    passwordReader = std::make_unique<PasswordReader>(
        [this](const std::vector<PasswordReader::Answer> &answers) { TakeStoredPasswords(answers); });
}

void ZarnVirtualUSB::ReadConfigSetting()
{
    const ConfigStore::Contents contents = settings->ReadContents();
    holdWatch.SetWarnSeconds(contents.iWarnSeconds);
    closeToTray = contents.bCloseToTray;
    printHolds->SetLingerSeconds(contents.iPrintLingerSeconds);
    {
        const QSignalBlocker quiet(ui->actionCloseToTray);
        ui->actionCloseToTray->setChecked(closeToTray);
    }
    CreateTrayIcon();
    for (const QString &group : contents.serverGroups)
        ReadConfigSettingToMapInfo(group);
    ReadStoredPasswords();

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
    if (record.WaitsForPassword()) {
        // Shown as waiting; nothing is sent to its server until the secret store gives the password.
        record.state = LoginFailed;
        record.refreshRow = true;
        tableView->UpdateDeviceToTable(record.ip);
        passwordRetry.Need();
        return;
    }
    SendUdp(Login, record);
}

void ZarnVirtualUSB::ReadStoredPasswords()
{
    if (!passwordReader || !passwordRetry.Due())
        return;
    // Every holder of the lock runs on this thread: a held lock means a box of a holder is open.
    std::unique_lock<QMutex> lock(mapMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    std::vector<PasswordReader::Asked> asked;
    for (const auto &entry : mapInfo) {
        if (entry.second.saved && entry.second.WaitsForPassword())
            asked.push_back({entry.first, settings->StoredPassword(entry.first)});
    }
    if (asked.empty()) {
        passwordRetry.Answered({});
        return;
    }
    passwordRetry.Started();
    passwordReader->Read(asked, passwordRetry.MayPrompt());
}

void ZarnVirtualUSB::TakeStoredPasswords(const std::vector<PasswordReader::Answer> &answers)
{
    std::unique_lock<QMutex> lock(mapMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        // A holder's box is open: the answers are taken once it has closed.
        QTimer::singleShot(100, this, [this, answers] { TakeStoredPasswords(answers); });
        return;
    }
    std::vector<PasswordAnswer> stillWaiting;
    for (const PasswordReader::Answer &answer : answers) {
        DeviceInfo *record = mapInfo.find(answer.server);
        // Entered again or deleted while the store was asked: what the user did stands.
        if (!record || !record->saved || !record->WaitsForPassword())
            continue;
        stillWaiting.push_back(answer.read.answer);
        const PasswordWait wait = PasswordRetry::WaitAfter(answer.read.answer);
        if (wait == record->passwordWait)
            continue;
        record->passwordWait = wait;
        record->refreshRow = true;
        if (wait == PasswordWait::None) {
            ZINFO() << QStringLiteral("The stored password of %1 has come from the secret store").arg(record->ip);
            record->password = answer.read.password;
            record->state = Offline;
            tableView->UpdateDeviceToTable(record->ip);
            SendUdp(Login, *record);
        } else {
            ZINFO() << QStringLiteral("The stored password of %1 waits for %2")
                           .arg(record->ip, wait == PasswordWait::Unlock ? QStringLiteral("the keyring to be unlocked")
                                                                         : QStringLiteral("the secret store"));
            tableView->UpdateDeviceToTable(record->ip);
        }
    }
    lock.unlock();
    for (const PasswordRetry::Tell tell : passwordRetry.Answered(stillWaiting))
        TellAboutPasswords(tell);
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
    if (passwordRetry.SaveFailed())
        TellAboutPasswords(PasswordRetry::Tell::CannotSave);
}

void ZarnVirtualUSB::TellAboutPasswords(PasswordRetry::Tell tell)
{
    switch (tell) {
    case PasswordRetry::Tell::StoreNotAnswering:
        ZINFO() << "The secret store does not answer: the servers whose passwords it keeps wait";
        WarnLater(tr("Stored passwords cannot be read: no secret store is available. "
                     "Their servers wait until it is, or until you enter the password again."));
        break;
    case PasswordRetry::Tell::UnlockDismissed:
        ZINFO() << "The keyring was not unlocked: the servers whose passwords it keeps wait";
        WarnLater(tr("The keyring was not unlocked, so the stored passwords cannot be read. "
                     "Their servers wait until it is unlocked, or until you enter the password again."));
        break;
    case PasswordRetry::Tell::CannotSave:
        WarnLater(tr("Passwords cannot be saved: no secret store is available. "
                     "They are kept until the program ends."));
        break;
    }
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
