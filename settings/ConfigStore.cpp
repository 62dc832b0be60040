#include "settings/ConfigStore.h"

#include "app/log/ZarnLog.h"
#include "settings/PasswordCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSettingsGroup = QStringLiteral("Settings");
const QString kLanguageKey = QStringLiteral("Settings/language");
constexpr int kLanguageFollowSystem = 2;

// QSettings reads "/" and "\" as group separators and an empty name as no
// group at all, so such an address would write keys that are never read back.
bool NamesGroup(const QString &strAddr)
{
    return !strAddr.isEmpty() && !strAddr.contains(QLatin1Char('/')) && !strAddr.contains(QLatin1Char('\\'));
}

QString CreatedIfMissing(const QString &strFilePath)
{
    QFile file(strFilePath);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(strFilePath).absolutePath());
        // A failure shows up later as an empty settings file; nothing to report here.
        if (file.open(QIODevice::ReadWrite))
            file.close();
    }
    return strFilePath;
}

} // namespace

QString ConfigStore::ConfigFilePath(const QString &strDataDir)
{
    const QString resourceDir = QDir(strDataDir).absoluteFilePath(QStringLiteral("Resource"));
    return QDir(resourceDir).absoluteFilePath(QStringLiteral("config.ini"));
}

ConfigStore::ConfigStore(const QString &strFilePath)
    : settings_(CreatedIfMissing(strFilePath), QSettings::IniFormat)
{
}

QString ConfigStore::FilePath() const
{
    return settings_.fileName();
}

ConfigStore::Contents ConfigStore::ReadContents()
{
    Contents contents;
    const QStringList keys = settings_.allKeys();
    for (const QString &key : keys) {
        const QStringList parts = key.split(QLatin1Char('/'), Qt::KeepEmptyParts);
        if (parts.size() != 2)
            continue;
        if (parts.first() == kSettingsGroup) {
            bool isNumber = false;
            const int language = settings_.value(kLanguageKey, kLanguageFollowSystem).toInt(&isNumber);
            contents.iLanguage = isNumber ? language : 0;
        } else if (!contents.serverGroups.contains(parts.first())) {
            contents.serverGroups.append(parts.first());
        }
    }
    return contents;
}

void ConfigStore::ReadServer(const QString &strAddr, int iReadCounter, DeviceInfo *pDeviceInfo)
{
    const QString prefix = strAddr + QLatin1Char('/');
    const QString passwordKey = prefix + QStringLiteral("password");
    pDeviceInfo->password = settings_.contains(passwordKey)
        ? UnprotectPassword(settings_.value(passwordKey).toString())
        : DefaultDevicePassword();
    pDeviceInfo->userName = settings_.value(prefix + QStringLiteral("userName"), DefaultUserName()).toString();
    pDeviceInfo->device =
        settings_.value(prefix + QStringLiteral("device"), QStringLiteral("PRINTER_%1").arg(iReadCounter)).toString();
    pDeviceInfo->ip = settings_.value(prefix + QStringLiteral("ip"), QString()).toString();
    pDeviceInfo->mac = settings_.value(prefix + QStringLiteral("mac"), QString()).toString();
    pDeviceInfo->csid = settings_.value(prefix + QStringLiteral("csid"), QString()).toString();
    pDeviceInfo->time = settings_.value(prefix + QStringLiteral("time"), QStringLiteral("500")).toString();
}

ConfigStore::WriteResult ConfigStore::WriteServer(const DeviceInfo &deviceInfo)
{
    if (!NamesGroup(deviceInfo.ip)) {
        ZINFO() << QStringLiteral("Not stored: \"%1\" cannot name a settings group").arg(deviceInfo.ip);
        return WriteResult::Refused;
    }
    const std::optional<QString> storedPassword = ProtectPassword(deviceInfo.password, deviceInfo.ip);
    const QString prefix = deviceInfo.ip + QLatin1Char('/');
    settings_.setValue(prefix + QStringLiteral("userName"), deviceInfo.userName);
    if (storedPassword)
        settings_.setValue(prefix + QStringLiteral("password"), *storedPassword);
    settings_.setValue(prefix + QStringLiteral("device"), deviceInfo.device);
    settings_.setValue(prefix + QStringLiteral("ip"), deviceInfo.ip);
    settings_.setValue(prefix + QStringLiteral("mac"), deviceInfo.mac);
    settings_.setValue(prefix + QStringLiteral("csid"), deviceInfo.csid);
    settings_.setValue(prefix + QStringLiteral("time"), deviceInfo.time);
    settings_.sync();
    return storedPassword ? WriteResult::Written : WriteResult::WrittenWithoutPassword;
}

void ConfigStore::WriteLanguage(int iLanguage)
{
    settings_.setValue(kLanguageKey, iLanguage);
    settings_.sync();
}

void ConfigStore::RemoveServer(const QString &strAddr)
{
    // remove("") would empty the whole file.
    if (!NamesGroup(strAddr))
        return;
    settings_.remove(strAddr);
    settings_.sync();
    if (!ForgetPassword(strAddr))
        ZINFO() << QStringLiteral("The stored password of %1 could not be removed from the secret store").arg(strAddr);
}
