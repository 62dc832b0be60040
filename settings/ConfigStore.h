#pragma once
// The settings file "config.ini": the interface language in the group
// "Settings" and one group per added server, named after its address.
// One QSettings in INI format; every write reaches the disk at once, so a
// crash or a killed process never loses an added server.

#include "devices/DeviceInfo.h"

#include <QSettings>
#include <QString>
#include <QStringList>

class ConfigStore
{
public:
    // What the start-up key walk found.
    struct Contents
    {
        int iLanguage = 2;         // stored ELanguage value; 2 (follow the system) when missing
        QStringList serverGroups;  // each server group once, in the order its first key was listed
    };

    enum class WriteResult {
        Written,                // every key written, the password in its protected form
        WrittenWithoutPassword, // the password could not be protected; its key was left as it was
        Refused,                // the address cannot name a group (empty, or holds a separator)
    };

    // <strDataDir>/Resource/config.ini, each step joined with QDir::absoluteFilePath.
    static QString ConfigFilePath(const QString &strDataDir);

    // Opens the file at strFilePath, creating it empty when missing.
    explicit ConfigStore(const QString &strFilePath);
    ConfigStore(const ConfigStore &) = delete;
    ConfigStore &operator=(const ConfigStore &) = delete;

    QString FilePath() const;

    // Walks allKeys(): keys that split at "/" into exactly two parts count;
    // "Settings" keys give the language, every other first part a server group.
    Contents ReadContents();

    // Fills the stored fields of pDeviceInfo from the group strAddr. iReadCounter
    // numbers the default display name "PRINTER_%1". The saved flag is the caller's.
    void ReadServer(const QString &strAddr, int iReadCounter, DeviceInfo *pDeviceInfo);

    // Writes the record's group (named after its address) in the fixed key order.
    WriteResult WriteServer(const DeviceInfo &deviceInfo);

    void WriteLanguage(int iLanguage);

    // Removes the server's whole group and its password from the secret store.
    void RemoveServer(const QString &strAddr);

private:
    QSettings settings_;
};
