#include "settings/ConfigStore.h"

#include "core/ZarnLog.h"
#include "settings/OwnerOnly.h"
#include "settings/PasswordCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QVariant>

namespace {

const QString kSettingsGroup = QStringLiteral("Settings");
const QString kLanguageKey = QStringLiteral("Settings/language");
const QString kWarnSecondsKey = QStringLiteral("Settings/warnBeforeEnd");
const QString kCloseToTrayKey = QStringLiteral("Settings/closeToTray");
const QString kPrintLingerKey = QStringLiteral("Settings/printLinger");
const QString kPrintQueueKey = QStringLiteral("printQueue");
constexpr int kLanguageFollowSystem = 2;

// QSettings reads "/" and "\" as group separators and an empty name as no
// group at all, so such an address would write keys that are never read back.
bool NamesGroup(const QString &strAddr)
{
    return !strAddr.isEmpty() && !strAddr.contains(QLatin1Char('/')) && !strAddr.contains(QLatin1Char('\\'));
}

// An empty file that only its owner can read, made before anything is written into it.
void CreatePrivateFile(const QString &strFilePath)
{
    QFile file(strFilePath);
    if (file.open(QIODevice::ReadWrite)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.close();
    }
}

// "<file>.bad-<local time>", with a number added when that name is taken.
QString FreeCopyName(const QString &strFilePath)
{
    const QString base = strFilePath + QStringLiteral(".bad-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

// For the log, which is not translated.
QString ProblemText(ConfigStore::Problem problem)
{
    switch (problem) {
    case ConfigStore::Problem::None:
        break;
    case ConfigStore::Problem::IsFolder:
        return QStringLiteral("it is a folder");
    case ConfigStore::Problem::NotReadable:
        return QStringLiteral("it cannot be read");
    case ConfigStore::Problem::NotParsed:
        return QStringLiteral("some of its text is not settings");
    case ConfigStore::Problem::NotWritable:
        return QStringLiteral("it cannot be written");
    }
    return QString();
}

} // namespace

QString ConfigStore::ConfigFilePath(const QString &strDataDir)
{
    const QString resourceDir = QDir(strDataDir).absoluteFilePath(QStringLiteral("Resource"));
    return QDir(resourceDir).absoluteFilePath(QStringLiteral("config.ini"));
}

ConfigStore::ConfigStore(const QString &strFilePath, ProblemReporter pReporter)
    : filePath(strFilePath), reporter(std::move(pReporter))
{
    Open();
}

ConfigStore::~ConfigStore() = default;

void ConfigStore::Open()
{
    const QFileInfo info(filePath);
    QDir().mkpath(info.absolutePath());
    RestrictToOwner(info.absolutePath());
    if (!info.exists())
        CreatePrivateFile(filePath);
    else if (info.isFile())
        RestrictToOwner(filePath);

    settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // Sections are parsed when first used; listing every key parses the whole file now.
    settings->allKeys();
    switch (settings->status()) {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        writable = false;
        Report(QFileInfo(filePath).isDir() ? Problem::IsFolder : Problem::NotReadable);
        break;
    case QSettings::FormatError:
        KeepDamagedFile();
        return;
    }
    fileSeen = Stamp();
}

// The file is copied aside, then replaced by a fresh one holding what could be read, so it
// parses again and the status of later writes tells whether they reached the disk.
void ConfigStore::KeepDamagedFile()
{
    const QString copy = FreeCopyName(filePath);
    if (!QFile::copy(filePath, copy)) {
        writable = false;
        Report(Problem::NotParsed);
        return;
    }
    RestrictToOwner(copy);

    QMap<QString, QVariant> readable;
    for (const QString &key : settings->allKeys())
        readable.insert(key, settings->value(key));
    settings.reset();
    if (!QFile::remove(filePath)) {
        writable = false;
        settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
        Report(Problem::NotParsed, copy);
        return;
    }
    CreatePrivateFile(filePath);
    fileSeen = Stamp();
    settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    for (auto it = readable.cbegin(); it != readable.cend(); ++it)
        settings->setValue(it.key(), it.value());
    Report(Problem::NotParsed, copy);
    Sync();
}

ConfigStore::FileStamp ConfigStore::Stamp() const
{
    const QFileInfo info(filePath);
    return {info.size(), info.lastModified()};
}

void ConfigStore::Sync()
{
    // Another program changed the file since it was read or written here: QSettings
    // reads it again and writes back only what it can parse. It is copied aside first
    // and the copy parsed (a second QSettings on the file itself would share this one's
    // unwritten changes and write them); a copy that parses is not needed.
    if (!(Stamp() == fileSeen) && QFileInfo(filePath).isFile()) {
        const QString copy = FreeCopyName(filePath);
        if (QFile::copy(filePath, copy)) {
            RestrictToOwner(copy);
            bool parses = false;
            {
                QSettings onDisk(copy, QSettings::IniFormat);
                onDisk.allKeys();
                parses = onDisk.status() == QSettings::NoError;
            }
            if (parses)
                QFile::remove(copy);
            else
                Report(Problem::NotParsed, copy);
        }
    }
    settings->sync();
    if (settings->status() != QSettings::NoError)
        Report(Problem::NotWritable);
    fileSeen = Stamp();
}

void ConfigStore::Report(Problem problem, const QString &strKeptCopy)
{
    const QString where = strKeptCopy.isEmpty() ? QString() : QStringLiteral("; a copy was kept as %1").arg(strKeptCopy);
    if (problem == lastReported) {
        ZTRACE() << QStringLiteral("Settings file %1: %2%3").arg(filePath, ProblemText(problem), where);
        return;
    }
    lastReported = problem;
    ZINFO() << QStringLiteral("Settings file %1: %2%3; %4").arg(filePath, ProblemText(problem), where,
                                                                writable ? QStringLiteral("changes are written again")
                                                                          : QStringLiteral("changes stay in memory"));
    if (condition.problem != Problem::None)
        return;
    condition = {problem, strKeptCopy};
    if (reporter)
        reporter(*this, condition);
}

QString ConfigStore::FilePath() const
{
    return filePath;
}

ConfigStore::Contents ConfigStore::ReadContents()
{
    Contents contents;
    const QStringList keys = settings->allKeys();
    for (const QString &key : keys) {
        const QStringList parts = key.split(QLatin1Char('/'), Qt::KeepEmptyParts);
        // Only a hand-made file holds a key with an empty group name (the line \key=1 outside
        // any group) or an empty name of its own ("[g]" then "\=1"): no server has an empty
        // address, none of its keys is nameless, and Qt does not write such keys back as read.
        if (parts.size() != 2 || parts.first().isEmpty() || parts.last().isEmpty())
            continue;
        if (parts.first() == kSettingsGroup) {
            bool isNumber = false;
            const int language = settings->value(kLanguageKey, kLanguageFollowSystem).toInt(&isNumber);
            contents.iLanguage = isNumber ? language : 0;
            const int warnSeconds = settings->value(kWarnSecondsKey, contents.iWarnSeconds).toInt(&isNumber);
            if (isNumber && warnSeconds >= 0)
                contents.iWarnSeconds = warnSeconds;
            contents.bCloseToTray = settings->value(kCloseToTrayKey, false).toBool();
            const int lingerSeconds = settings->value(kPrintLingerKey, contents.iPrintLingerSeconds).toInt(&isNumber);
            if (isNumber && lingerSeconds >= 0)
                contents.iPrintLingerSeconds = lingerSeconds;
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
    if (!settings->contains(passwordKey)) {
        pDeviceInfo->password = DefaultDevicePassword();
    } else if (KeptInSecretStore(StoredPassword(strAddr))) {
        // No stand-in while it waits: an empty password is what the dialogs then show.
        pDeviceInfo->password.clear();
        pDeviceInfo->passwordWait = PasswordWait::Store;
    } else {
        pDeviceInfo->password = UnprotectPassword(StoredPassword(strAddr));
    }
    pDeviceInfo->userName = settings->value(prefix + QStringLiteral("userName"), DefaultUserName()).toString();
    pDeviceInfo->device =
        settings->value(prefix + QStringLiteral("device"), QStringLiteral("PRINTER_%1").arg(iReadCounter)).toString();
    pDeviceInfo->ip = settings->value(prefix + QStringLiteral("ip"), QString()).toString();
    pDeviceInfo->mac = settings->value(prefix + QStringLiteral("mac"), QString()).toString();
    pDeviceInfo->csid = settings->value(prefix + QStringLiteral("csid"), QString()).toString();
    pDeviceInfo->time = settings->value(prefix + QStringLiteral("time"), QStringLiteral("500")).toString();
    pDeviceInfo->printQueue = settings->value(prefix + kPrintQueueKey, QString()).toString();
}

QString ConfigStore::StoredPassword(const QString &strAddr) const
{
    return settings->value(strAddr + QStringLiteral("/password")).toString();
}

ConfigStore::WriteResult ConfigStore::WriteServer(const DeviceInfo &deviceInfo)
{
    if (!NamesGroup(deviceInfo.ip)) {
        ZINFO() << QStringLiteral("Not stored: \"%1\" cannot name a settings group").arg(deviceInfo.ip);
        return WriteResult::Refused;
    }
    if (!writable) {
        ZTRACE() << "kept in memory only:" << deviceInfo.ip;
        return WriteResult::Written;
    }
    // A password that could not be read is not known here: the stored secret stays as it is.
    std::optional<QString> storedPassword;
    if (!deviceInfo.WaitsForPassword())
        storedPassword = ProtectPassword(deviceInfo.password, deviceInfo.ip);
    const QString prefix = deviceInfo.ip + QLatin1Char('/');
    settings->setValue(prefix + QStringLiteral("userName"), deviceInfo.userName);
    if (storedPassword)
        settings->setValue(prefix + QStringLiteral("password"), *storedPassword);
    settings->setValue(prefix + QStringLiteral("device"), deviceInfo.device);
    settings->setValue(prefix + QStringLiteral("ip"), deviceInfo.ip);
    settings->setValue(prefix + QStringLiteral("mac"), deviceInfo.mac);
    settings->setValue(prefix + QStringLiteral("csid"), deviceInfo.csid);
    settings->setValue(prefix + QStringLiteral("time"), deviceInfo.time);
    // Without a link the group stays as it always was.
    if (deviceInfo.printQueue.isEmpty())
        settings->remove(prefix + kPrintQueueKey);
    else
        settings->setValue(prefix + kPrintQueueKey, deviceInfo.printQueue);
    Sync();
    return storedPassword || deviceInfo.WaitsForPassword() ? WriteResult::Written : WriteResult::WrittenWithoutPassword;
}

void ConfigStore::WriteLanguage(int iLanguage)
{
    if (!writable)
        return;
    settings->setValue(kLanguageKey, iLanguage);
    Sync();
}

void ConfigStore::WriteWarnSeconds(int iSeconds)
{
    if (!writable)
        return;
    settings->setValue(kWarnSecondsKey, iSeconds);
    Sync();
}

void ConfigStore::WriteCloseToTray(bool bCloseToTray)
{
    if (!writable)
        return;
    settings->setValue(kCloseToTrayKey, bCloseToTray);
    Sync();
}

void ConfigStore::WritePrintLingerSeconds(int iSeconds)
{
    if (!writable)
        return;
    settings->setValue(kPrintLingerKey, iSeconds);
    Sync();
}

void ConfigStore::RemoveServer(const QString &strAddr)
{
    // remove("") would empty the whole file.
    if (!NamesGroup(strAddr))
        return;
    // The group stays in a file that is not written, so its secret stays too.
    if (!writable)
        return;
    settings->remove(strAddr);
    Sync();
    if (!ForgetPassword(strAddr))
        ZINFO() << QStringLiteral("The stored password of %1 could not be removed from the secret store").arg(strAddr);
}
