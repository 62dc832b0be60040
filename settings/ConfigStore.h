#pragma once
// The settings file "config.ini": the interface language in the group
// "Settings" and one group per added server, named after its address.
// One QSettings in INI format; every write reaches the disk at once, so a
// crash or a killed process never loses an added server.
//
// The file and its folder are the user's alone (0600 and 0700). A file that
// cannot be used is reported once, through the reporter, and the program goes
// on with what it has in memory: one that cannot be read is never written; one
// whose text is not all settings is copied aside before it is written again.

#include "core/DeviceInfo.h"

#include <QDateTime>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ConfigStore
{
public:
    // What the start-up key walk found.
    struct Contents
    {
        int iLanguage = 2;         // stored ELanguage value; 2 (follow the system) when missing
        QStringList serverGroups;  // each server group once, in the order its first key was listed
        int iWarnSeconds = 60;     // how long before this computer's hold ends the user is told; 0: never
        bool bCloseToTray = false; // closing the window leaves the program in the notification area
        int iPrintLingerSeconds = 60; // how long a device taken for printing stays after the last job
    };

    enum class WriteResult {
        Written,                // every key written, the password in its protected form (or left as
                                // it was while the record's stored password is unavailable)
        WrittenWithoutPassword, // the password could not be protected; its key was left as it was
        Refused,                // the address cannot name a group (empty, or holds a separator)
    };

    // Why the file cannot be used as it is.
    enum class Problem {
        None,
        IsFolder,    // a folder stands where the file should be: never written
        NotReadable, // it cannot be read: never written
        NotParsed,   // some of its text is not settings: what could be read is used
        NotWritable, // changes cannot be saved (the file or its folder is read-only)
    };

    struct Condition
    {
        Problem problem = Problem::None;
        // NotParsed: where the file was copied before being written again; empty when
        // no copy could be made, and the file is then never written.
        QString keptCopy;
    };
    using ProblemReporter = std::function<void(const ConfigStore &, const Condition &)>;

    // <strDataDir>/Resource/config.ini, each step joined with QDir::absoluteFilePath.
    static QString ConfigFilePath(const QString &strDataDir);

    // Opens the file at strFilePath, creating it empty when missing. pReporter hears
    // each problem the first time it is met, the ones of opening before this returns.
    explicit ConfigStore(const QString &strFilePath, ProblemReporter pReporter = {});
    ConfigStore(const ConfigStore &) = delete;
    ConfigStore &operator=(const ConfigStore &) = delete;
    ~ConfigStore();

    QString FilePath() const;
    // The first problem met so far, None while the file works.
    Condition CurrentCondition() const { return condition; }

    // Walks allKeys(): keys that split at "/" into exactly two parts count;
    // "Settings" keys give the language, every other first part a server group.
    Contents ReadContents();

    // Fills the stored fields of pDeviceInfo from the group strAddr. iReadCounter
    // numbers the default display name "PRINTER_%1". The saved flag is the caller's.
    // A password kept by the secret store is not asked for here (the store may be
    // slow, locked or not answer): the record then holds none and waits for it
    // (PasswordWait::Store) until the caller reads StoredPassword through the store.
    void ReadServer(const QString &strAddr, int iReadCounter, DeviceInfo *pDeviceInfo);

    // The group's password as it is stored (empty when it has none).
    QString StoredPassword(const QString &strAddr) const;

    // Writes the record's group (named after its address) in the fixed key order; the
    // linked print queue follows as "printQueue", and a server without one has no such key.
    WriteResult WriteServer(const DeviceInfo &deviceInfo);

    void WriteLanguage(int iLanguage);
    void WriteWarnSeconds(int iSeconds);
    void WriteCloseToTray(bool bCloseToTray);
    void WritePrintLingerSeconds(int iSeconds);

    // Removes the server's whole group and its password from the secret store.
    void RemoveServer(const QString &strAddr);

private:
    struct FileStamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp &other) const { return size == other.size && modified == other.modified; }
    };

    void Open();
    void KeepDamagedFile();
    FileStamp Stamp() const;
    void Sync();
    void Report(Problem problem, const QString &strKeptCopy = QString());

    QString filePath;
    ProblemReporter reporter;
    std::unique_ptr<QSettings> settings;
    Condition condition;
    Problem lastReported = Problem::None;
    // The file as it was last read or written here.
    FileStamp fileSeen;
    // False when the file must not be written: changes then live in the program's memory only.
    bool writable = true;
};
