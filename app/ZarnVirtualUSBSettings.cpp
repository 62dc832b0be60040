// The main window's use of the settings file: reading the stored servers and the
// language at start-up, writing a server's group and the language.

#include "app/DataDirectory.h"
#include "app/ZarnVirtualUSB.h"
#include "app/log/ZarnLog.h"
#include "devices/DeviceTableView.h"
#include "protocol/ActionCode.h"
#include "settings/ConfigStore.h"
#include "ui_ZarnVirtualUSB.h"

#include <QLocale>
#include <QMessageBox>

void ZarnVirtualUSB::InitConfigSetting()
{
    settings = std::make_unique<ConfigStore>(ConfigStore::ConfigFilePath(DataDirectory()));
}

void ZarnVirtualUSB::ReadConfigSetting()
{
    const ConfigStore::Contents contents = settings->ReadContents();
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
    SendUdp(Login, record);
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
void ZarnVirtualUSB::TellPasswordsCannotBeSaved()
{
    ZINFO() << "No secret store reachable: passwords are kept for this session only";
    if (passwordStoreWarned)
        return;
    passwordStoreWarned = true;
    QMetaObject::invokeMethod(this, [this] {
        QMessageBox::warning(this, tr("Warning"),
                             tr("Passwords cannot be saved: no secret store is available. "
                                "They are kept until the program ends."));
    }, Qt::QueuedConnection);
}
