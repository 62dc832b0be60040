// The settings reader: the input is the whole text of config.ini. A store opens it as the
// program does at start and reads every server group; then one server and the language are
// written and the file is read again from a copy (a second settings object on the same
// path would share the first one's cache instead of reading the disk). No secret store is
// reachable (the harness's session bus leads nowhere), so nothing reaches a real keyring.

#include "tests/fuzz/parsers/ParserHarness.h"

#include "settings/ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsFileHarness : public ParserHarness
{
public:
    SettingsFileHarness()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus"))));
    }

    void Feed(const QByteArray &input) override
    {
        QDir folder(dir.path());
        for (const QString &name : folder.entryList(QDir::Files))
            folder.remove(name);
        const QString path = folder.absoluteFilePath(QStringLiteral("config.ini"));
        {
            QFile file(path);
            Require(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(), "the input is written");
        }

        int reports = 0;
        ConfigStore::Condition told;
        ConfigStore store(path, [&](const ConfigStore &, const ConfigStore::Condition &condition) {
            ++reports;
            told = condition;
        });
        QSet<QString> groups;
        int readCounter = 0;
        for (const QString &group : store.ReadContents().serverGroups) {
            Require(group != QLatin1String("Settings"), "the program's own group is no server");
            Require(!groups.contains(group), "each server group is listed once");
            groups.insert(group);
            DeviceInfo record;
            store.ReadServer(group, readCounter++, &record);
            Require(!record.WaitsForPassword() || record.password.isEmpty(),
                    "an unavailable password has no stand-in");
        }
        Require(reports <= 1, "a problem of the file is told once");
        if (told.problem == ConfigStore::Problem::NotParsed && !told.keptCopy.isEmpty())
            Require(FileBytes(told.keptCopy) == input, "a damaged file is kept as it was");
        const bool writes = told.problem == ConfigStore::Problem::None
            || (told.problem == ConfigStore::Problem::NotParsed && !told.keptCopy.isEmpty());

        // A name as a search reply could bring it, kept without its password.
        DeviceInfo written;
        written.ip = QStringLiteral("192.0.2.9");
        written.device = QString::fromUtf8(input.left(48));
        written.userName = QString::fromUtf8(input.right(16));
        written.time = QStringLiteral("77");
        written.passwordWait = PasswordWait::Store;
        Require(store.WriteServer(written) == ConfigStore::WriteResult::Written, "a server is written");
        store.WriteLanguage(1);
        if (!writes)
            return;

        const QString copy = folder.absoluteFilePath(QStringLiteral("check-%1.ini").arg(++checks));
        Require(QFile::copy(path, copy), "the written file is there");
        // Qt may write a hand-made key name in a form it cannot parse again; the reader then
        // keeps a copy of that file too, and what the program wrote must still read back.
        ConfigStore again(copy);
        const ConfigStore::Contents contents = again.ReadContents();
        Require(contents.iLanguage == 1, "the language reads back");
        DeviceInfo read;
        again.ReadServer(written.ip, 0, &read);
        Require(read.device == written.device && read.userName == written.userName && read.time == written.time,
                "a written server reads back as it was");
        // Such a name may also read back as another group: a group may appear, none may go.
        groups.insert(written.ip);
        Require(QSet<QString>(contents.serverGroups.cbegin(), contents.serverGroups.cend()).contains(groups),
                "writing keeps every server that was read");
    }

private:
    // Every write of the store ends with a flush to the disk; in memory that costs nothing.
    static QString Folder()
    {
        return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zarn-fuzz-settings-XXXXXX")
                                                         : QDir::tempPath() + QStringLiteral("/zarn-fuzz-settings-XXXXXX");
    }

    QTemporaryDir dir{Folder()};
    int checks = 0;
};

} // namespace

std::unique_ptr<ParserHarness> MakeSettingsFileHarness()
{
    return std::make_unique<SettingsFileHarness>();
}
