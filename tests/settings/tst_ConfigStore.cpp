// The settings file mapping on real INI files in a temporary folder.
#include "core/DeviceInfo.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordCodec.h"

#include "ProtectWithoutService.h"
#include "SecretStoreGuard.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/PermissionChecks.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>


namespace {

// A config.ini in its own temporary folder, written from raw text.
class IniFile
{
public:
    // filePath can be built here because dir is declared before it and members are initialized in
    // declaration order. The file itself is not created until write() is called.
    IniFile() : filePath(dir.filePath(QStringLiteral("config.ini"))) {}
    bool valid() const { return dir.isValid(); }
    const QString &path() const { return filePath; }
    // Replaces the whole file behind the back of any ConfigStore already open on it;
    // fileDamagedMeanwhileIsCopiedBeforeWriting relies on that.
    void write(const QByteArray &text) const
    {
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // The raw bytes on disk, for checks that must not go through the INI parser. A file that
    // cannot be opened gives the same empty result as an empty one.
    QByteArray text() const
    {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A fresh reader that has not seen this process's cached copy: a child
    // settings object would share it, so the disk is read through a copy.
    QString diskValue(const QString &key) const
    {
        // Each call takes a new name, copy-1.ini, copy-2.ini and so on: QFile::copy does not
        // overwrite an existing file, and QSettings could answer from its cached copy of a path it
        // has already read.
        const QString copy = dir.filePath(QStringLiteral("copy-%1.ini").arg(++copies));
        QFile::copy(filePath, copy);
        return QSettings(copy, QSettings::IniFormat).value(key).toString();
    }

private:
    // Must stay above filePath, whose initial value is computed from it. The folder and the copies
    // in it are deleted when the object goes.
    QTemporaryDir dir;
    QString filePath;
    // Mutable so that diskValue() can number its copies and still be const.
    mutable int copies = 0;
};

// The permission bits of a file or folder, or -1 if it cannot be examined. The mask drops the file
// type, so a regular file's 0100600 compares as plain 0600.
int ModeOf(const QString &path)
{
    struct stat info = {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Sets exactly the given bits: chmod, unlike creating a file, is not affected by the umask.
bool SetMode(const QString &path, int mode)
{
    return chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The copies a damaged file left beside it.
QStringList KeptCopies(const QString &filePath)
{
    // For config.ini this lists config.ini.bad-*. The entries are bare names without the folder,
    // so a caller has to join them to the folder before opening one.
    const QFileInfo info(filePath);
    return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".bad-*")}, QDir::Files);
}

// A record with its text fields filled with recognizable values, so that one lost or swapped on
// the way through the file shows up. printQueue and passwordWait keep their defaults; tests that
// need them set them afterwards.
DeviceInfo SampleRecord(const QString &ip, const QString &password)
{
    DeviceInfo deviceInfo;
    deviceInfo.saved = true;
    deviceInfo.userName = QStringLiteral("operator");
    deviceInfo.password = password;
    deviceInfo.device = QStringLiteral("Front desk");
    deviceInfo.ip = ip;
    deviceInfo.mac = QStringLiteral("AA:BB:CC:00:11:22");
    deviceInfo.csid = QStringLiteral("CS-77");
    deviceInfo.time = QStringLiteral("120");
    return deviceInfo;
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared here. A slot whose name ends in
// _data is no test itself: it fills the rows for the slot of the same name, which then runs once
// per row, so the two names have to change together.
class TestConfigStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathRule();
    void createsMissingFileAndKeepsExisting();
    void keyWalk_data();
    void keyWalk();
    void groupWithOnlyTime();
    void defaultNamesFollowTheReadCounter();
    void readsStoredPasswordForms_data();
    void readsStoredPasswordForms();
    void writeServerRoundTrip();
    void printQueueLink_data();
    void printQueueLink();
    void printQueueLinkWrittenAndRemoved();
    void printLinger_data();
    void printLinger();
    void passwordNeverInTheFile();
    void everyWriteReachesTheDisk();
    void removeServerTakesGroupAndSecret();
    void refusesAddressesThatCannotNameAGroup_data();
    void refusesAddressesThatCannotNameAGroup();
    void withoutServiceThePasswordKeyStaysAsItWas();
    void fileAndFolderKeptToTheOwner_data();
    void fileAndFolderKeptToTheOwner();
    void unusableFileToldOnceAndKept_data();
    void unusableFileToldOnceAndKept();
    void fileDamagedMeanwhileIsCopiedBeforeWriting();
    void unavailablePasswordNeverWrittenOver();
};

void TestConfigStore::pathRule()
{
    // An absolute data folder is kept as it is and gets Resource/config.ini appended.
    QCOMPARE(ConfigStore::ConfigFilePath(QStringLiteral("/home/u/.local/share/ZarnVirtualUSB")),
             QStringLiteral("/home/u/.local/share/ZarnVirtualUSB/Resource/config.ini"));
    // A relative data folder is resolved against the current working directory, so the result is
    // absolute here too.
    QCOMPARE(ConfigStore::ConfigFilePath(QStringLiteral("data")),
             QDir::current().absoluteFilePath(QStringLiteral("data/Resource/config.ini")));
}

void TestConfigStore::createsMissingFileAndKeepsExisting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The temporary folder is empty, so the Resource folder is missing as well as the file, and
    // the constructor has to create both.
    const QString path = ConfigStore::ConfigFilePath(dir.path());
    QVERIFY(!QFile::exists(path));
    {
        ConfigStore store(path);
        QVERIFY(QFile::exists(path));
        // Creating the file writes no defaults into it. The language 2 read below is what
        // ReadContents gives for a missing key.
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(store.ReadContents().serverGroups, QStringList());
        QCOMPARE(store.ReadContents().iLanguage, 2);
    }
    IniFile ini;
    ini.write("[Settings]\nlanguage=1\n");
    ConfigStore store(ini.path());
    QCOMPARE(store.ReadContents().iLanguage, 1);
    // Opening and reading must leave an existing file as it was, byte for byte.
    QCOMPARE(ini.text(), QByteArray("[Settings]\nlanguage=1\n"));
}

void TestConfigStore::keyWalk_data()
{
    // Each row gives the raw file text, then the language and the server groups that ReadContents
    // should find in it.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("empty file") << QByteArray() << 2 << QStringList();
    QTest::newRow("language 0") << QByteArray("[Settings]\nlanguage=0\n") << 0 << QStringList();
    QTest::newRow("language 1") << QByteArray("[Settings]\nlanguage=1\n") << 1 << QStringList();
    QTest::newRow("language 2") << QByteArray("[Settings]\nlanguage=2\n") << 2 << QStringList();
    // A value that is no number gives 0, while a missing key gives 2: the default stands in for
    // absence only, not for a bad value.
    QTest::newRow("language garbage gives 0") << QByteArray("[Settings]\nlanguage=chinese\n") << 0 << QStringList();
    // The number is passed on without a range check, so whoever uses iLanguage must expect values
    // other than 0, 1 and 2.
    QTest::newRow("other number kept") << QByteArray("[Settings]\nlanguage=7\n") << 7 << QStringList();
    // A Settings group is never taken for a server, even when it holds only keys of no known
    // meaning.
    QTest::newRow("Settings without language") << QByteArray("[Settings]\ntheme=dark\n") << 2 << QStringList();
    QTest::newRow("each group once, in listing order")
        << QByteArray("[192.0.2.2]\ntime=1\nip=192.0.2.2\n[192.0.2.10]\ntime=2\ndevice=x\n[Settings]\nlanguage=1\n")
        << 1 << QStringList{QStringLiteral("192.0.2.10"), QStringLiteral("192.0.2.2")};
    // Lower-case settings is not the Settings group, so its language=1 is not read and the name is
    // listed like a server.
    QTest::newRow("group names are case-sensitive")
        << QByteArray("[settings]\nlanguage=1\n") << 2 << QStringList{QStringLiteral("settings")};
    QTest::newRow("nested and group-less keys ignored")
        << QByteArray("top=1\n[General]\nalso=2\n[192.0.2.7]\nsub/deeper=3\n[192.0.2.8]\ntime=5\n")
        << 2 << QStringList{QStringLiteral("192.0.2.8")};
    QTest::newRow("keys with an empty group name or an empty name ignored")
        << QByteArray("\\key=1\n[192.0.2.9]\n\\=2\n[192.0.2.8]\ntime=5\n") << 2
        << QStringList{QStringLiteral("192.0.2.8")};
}

void TestConfigStore::keyWalk()
{
    QFETCH(QByteArray, text);
    QFETCH(int, language);
    QFETCH(QStringList, groups);
    IniFile ini;
    QVERIFY(ini.valid());
    ini.write(text);
    ConfigStore store(ini.path());
    const ConfigStore::Contents contents = store.ReadContents();
    QCOMPARE(contents.iLanguage, language);
    QCOMPARE(contents.serverGroups, groups);
}

void TestConfigStore::groupWithOnlyTime()
{
    IniFile ini;
    ini.write("[192.0.2.5]\ntime=42\n");
    ConfigStore store(ini.path());
    // The two fields are emptied first so that the values checked below must come from ReadServer
    // and not from what a new DeviceInfo already holds.
    DeviceInfo deviceInfo;
    deviceInfo.userName.clear();
    deviceInfo.password.clear();
    store.ReadServer(QStringLiteral("192.0.2.5"), 0, &deviceInfo);
    QCOMPARE(deviceInfo.userName, QStringLiteral("admin"));
    QCOMPARE(deviceInfo.password, DefaultDevicePassword());
    // The name is PRINTER_ followed by the number passed to ReadServer, here 0.
    QCOMPARE(deviceInfo.device, QStringLiteral("PRINTER_0"));
    // A missing address stays empty; it is not filled in from the group name, although that is an
    // address too.
    QCOMPARE(deviceInfo.ip, QString());
    QCOMPARE(deviceInfo.mac, QString());
    QCOMPARE(deviceInfo.csid, QString());
    QCOMPARE(deviceInfo.time, QStringLiteral("42"));
    QVERIFY(!deviceInfo.saved); // the caller marks added servers
}

void TestConfigStore::defaultNamesFollowTheReadCounter()
{
    IniFile ini;
    const QByteArray text("[192.0.2.9]\ntime=1\n[192.0.2.10]\nmac=m\n[192.0.2.11]\ndevice=Named\n");
    ini.write(text);
    ConfigStore store(ini.path());
    const QStringList groups = store.ReadContents().serverGroups;
    QStringList names;
    int readCounter = 0;
    for (const QString &group : groups) {
        DeviceInfo deviceInfo;
        store.ReadServer(group, readCounter++, &deviceInfo);
        names << deviceInfo.device;
    }
    // Listing order is "192.0.2.10", "192.0.2.11", "192.0.2.9"; the named group still moves the counter.
    QCOMPARE(names, (QStringList{QStringLiteral("PRINTER_0"), QStringLiteral("Named"), QStringLiteral("PRINTER_2")}));
    QCOMPARE(ini.text(), text); // reading writes no default name back
}

void TestConfigStore::readsStoredPasswordForms_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("password");
    // A missing key means the default password, while the empty value in the last row means an
    // empty password; the two must not be merged.
    QTest::newRow("missing key") << QByteArray() << DefaultDevicePassword();
    // The earlier form is plain Base64 of the password, with no marker in front.
    QTest::newRow("earlier form") << QByteArray("password=c2VjcmV0\n") << "secret";
    // Three Base64 characters without the closing "=" still decode to the two bytes of "ab".
    QTest::newRow("earlier form, padding missing") << QByteArray("password=YWI\n") << "ab";
    // The default password standing in plain text is taken literally and not run through the
    // Base64 decoder.
    QTest::newRow("plain default") << "password=" + DefaultDevicePassword().toUtf8() + "\n" << DefaultDevicePassword();
    QTest::newRow("empty value") << QByteArray("password=\n") << "";
}

void TestConfigStore::readsStoredPasswordForms()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, password);
    IniFile ini;
    // The userName line makes sure the group exists even in the row that adds no password line.
    ini.write("[192.0.2.5]\nuserName=u\n" + line);
    ConfigStore store(ini.path());
    DeviceInfo deviceInfo;
    store.ReadServer(QStringLiteral("192.0.2.5"), 0, &deviceInfo);
    QCOMPARE(deviceInfo.password, password);
    // These forms are read at once, without the secret store.
    QCOMPARE(deviceInfo.passwordWait, PasswordWait::None);
    QCOMPARE(deviceInfo.userName, QStringLiteral("u"));
}

void TestConfigStore::writeServerRoundTrip()
{
    // Skips the test unless the private store is running, since WriteServer puts the password into
    // whatever secret service the session offers.
    REQUIRE_PRIVATE_SECRET_STORE();
    IniFile ini;
    // The password holds non-ASCII letters and a space, so a wrong encoding on the way to the
    // secret store or back would change it.
    const DeviceInfo written = SampleRecord(QStringLiteral("192.0.2.21"), QString::fromUtf8("打印 机"));
    // The store stays alive while the disk is read: only its own sync can have written the file.
    ConfigStore store(ini.path());
    QCOMPARE(store.WriteServer(written), ConfigStore::WriteResult::Written);
    const QString prefix = QStringLiteral("192.0.2.21/");
    QCOMPARE(ini.diskValue(prefix + QStringLiteral("userName")), QStringLiteral("operator"));
    QCOMPARE(ini.diskValue(prefix + QStringLiteral("device")), QStringLiteral("Front desk"));
    QCOMPARE(ini.diskValue(prefix + QStringLiteral("ip")), QStringLiteral("192.0.2.21"));
    QCOMPARE(ini.diskValue(prefix + QStringLiteral("mac")), QStringLiteral("AA:BB:CC:00:11:22"));
    QCOMPARE(ini.diskValue(prefix + QStringLiteral("csid")), QStringLiteral("CS-77"));
    QCOMPARE(ini.diskValue(prefix + QStringLiteral("time")), QStringLiteral("120"));
    QVERIFY(ini.diskValue(prefix + QStringLiteral("password")).startsWith(QLatin1String(kProtectedMarker)));

    // The second reader works on a copy in another folder because QSettings objects on one path
    // share their cached values within a process. Read from the same path, the fields could come
    // from memory without ever having been on disk.
    IniFile copy;
    QVERIFY(QFile::copy(ini.path(), copy.path()));
    ConfigStore reader(copy.path());
    QCOMPARE(reader.ReadContents().serverGroups, QStringList{QStringLiteral("192.0.2.21")});
    DeviceInfo read;
    // The counter 5 must leave no trace: a device name is stored, so no PRINTER_5 is made up.
    reader.ReadServer(QStringLiteral("192.0.2.21"), 5, &read);
    QCOMPARE(read.userName, written.userName);
    // The password comes from the secret store, which the reading itself never waits for.
    QCOMPARE(read.passwordWait, PasswordWait::Store);
    QVERIFY(read.password.isEmpty());
    // Fetching the password is a separate step: StoredPassword gives the text kept in the file and
    // UnprotectPassword exchanges it for the secret. The text works from the copied file too, so
    // it does not depend on the file's path.
    QCOMPARE(UnprotectPassword(reader.StoredPassword(QStringLiteral("192.0.2.21"))), written.password);
    QCOMPARE(read.device, written.device);
    QCOMPARE(read.ip, written.ip);
    QCOMPARE(read.mac, written.mac);
    QCOMPARE(read.csid, written.csid);
    QCOMPARE(read.time, written.time);
    // Clears the secret from the private store, which outlives this test and its temporary file.
    store.RemoveServer(QStringLiteral("192.0.2.21"));
}

// A group with or without the link is the same one server with the same fields.
void TestConfigStore::printQueueLink_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("queue");
    QTest::newRow("without the key, as before") << QByteArray("[192.0.2.5]\ntime=42\nuserName=u\n") << QString();
    QTest::newRow("with the key")
        << QByteArray("[192.0.2.5]\ntime=42\nuserName=u\nprintQueue=Front-Desk\n") << QStringLiteral("Front-Desk");
}

void TestConfigStore::printQueueLink()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, queue);
    IniFile ini;
    ini.write(text);
    ConfigStore store(ini.path());
    QCOMPARE(store.ReadContents().serverGroups, QStringList{QStringLiteral("192.0.2.5")});
    DeviceInfo deviceInfo;
    store.ReadServer(QStringLiteral("192.0.2.5"), 0, &deviceInfo);
    QCOMPARE(deviceInfo.printQueue, queue);
    QCOMPARE(deviceInfo.time, QStringLiteral("42"));
    QCOMPARE(deviceInfo.userName, QStringLiteral("u"));
    QCOMPARE(deviceInfo.device, QStringLiteral("PRINTER_0"));
    // A reader that knows only the seven server keys sees the same: two-part keys, one group.
    QSettings plain(ini.path(), QSettings::IniFormat);
    // Collects the group of each two-part key, the shape a server key has. The extra printQueue
    // key must not add a second group or a deeper level.
    QSet<QString> groups;
    for (const QString &key : plain.allKeys())
        if (key.split(QLatin1Char('/')).size() == 2)
            groups.insert(key.section(QLatin1Char('/'), 0, 0));
    QCOMPARE(groups, QSet<QString>{QStringLiteral("192.0.2.5")});
    QCOMPARE(plain.value(QStringLiteral("192.0.2.5/time")).toString(), QStringLiteral("42"));
}

void TestConfigStore::printQueueLinkWrittenAndRemoved()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    IniFile ini;
    ConfigStore store(ini.path());
    DeviceInfo linked = SampleRecord(QStringLiteral("192.0.2.22"), QStringLiteral("pw"));
    linked.printQueue = QStringLiteral("Front-Desk");
    QCOMPARE(store.WriteServer(linked), ConfigStore::WriteResult::Written);
    QCOMPARE(ini.diskValue(QStringLiteral("192.0.2.22/printQueue")), QStringLiteral("Front-Desk"));
    // Unlinking a server means writing it with an empty queue name. The key has to vanish then,
    // which is why the raw text is searched: an empty "printQueue=" would read back the same as no
    // key.
    linked.printQueue.clear();
    QCOMPARE(store.WriteServer(linked), ConfigStore::WriteResult::Written);
    QVERIFY(!ini.text().contains("printQueue"));
    store.RemoveServer(QStringLiteral("192.0.2.22"));
}

void TestConfigStore::printLinger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("seconds");
    // Each row gives the file text and the seconds expected from it; 60 is the value used when
    // nothing usable is stored.
    QTest::newRow("missing: a minute") << QByteArray("[Settings]\nlanguage=0\n") << 60;
    QTest::newRow("stored") << QByteArray("[Settings]\nprintLinger=15\n") << 15;
    // Zero is a valid setting and must not be mistaken for a missing one.
    QTest::newRow("zero: at once") << QByteArray("[Settings]\nprintLinger=0\n") << 0;
    QTest::newRow("negative ignored") << QByteArray("[Settings]\nprintLinger=-4\n") << 60;
    // Unlike the language, where a value that is no number becomes 0, it falls back to 60 here; 0
    // would mean no lingering at all.
    QTest::newRow("garbage ignored") << QByteArray("[Settings]\nprintLinger=soon\n") << 60;
}

void TestConfigStore::printLinger()
{
    QFETCH(QByteArray, text);
    QFETCH(int, seconds);
    IniFile ini;
    ini.write(text);
    ConfigStore store(ini.path());
    QCOMPARE(store.ReadContents().iPrintLingerSeconds, seconds);
    // Run after every starting text, so a missing, negative or unreadable value is replaced just
    // as a good one is.
    store.WritePrintLingerSeconds(25);
    QCOMPARE(ini.diskValue(QStringLiteral("Settings/printLinger")), QStringLiteral("25"));
}

void TestConfigStore::passwordNeverInTheFile()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    IniFile ini;
    // An earlier-form value is replaced by the protected form on the next write.
    ini.write("[192.0.2.22]\npassword=b2xkcGFzcw==\n");
    const QString password = QStringLiteral("Hunter2Secret");
    ConfigStore store(ini.path());
    QCOMPARE(store.WriteServer(SampleRecord(QStringLiteral("192.0.2.22"), password)),
             ConfigStore::WriteResult::Written);
    // The raw text is searched rather than single keys, so the password would be found wherever in
    // the file it had landed.
    const QByteArray text = ini.text();
    QVERIFY(!text.contains(password.toUtf8()));
    // Plain Base64 is ruled out as well, because that is the earlier form and anyone can turn it
    // back into the password.
    QVERIFY(!text.contains(password.toUtf8().toBase64()));
    QVERIFY(!text.contains("b2xkcGFzcw=="));
    QVERIFY(text.contains(kProtectedMarker));
    store.RemoveServer(QStringLiteral("192.0.2.22"));
}

void TestConfigStore::everyWriteReachesTheDisk()
{
    IniFile ini;
    ini.write("[192.0.2.30]\ntime=1\n[192.0.2.31]\ntime=2\n");
    // The store stays alive: nothing but its own writes may bring the file up to date.
    ConfigStore store(ini.path());
    // Only the language and a removal are written, neither of which stores a password, so this
    // test runs without the private secret store.
    store.WriteLanguage(1);
    QCOMPARE(ini.diskValue(QStringLiteral("Settings/language")), QStringLiteral("1"));
    store.RemoveServer(QStringLiteral("192.0.2.30"));
    QVERIFY(!ini.text().contains("[192.0.2.30]"));
    // The neighbouring group has to survive the rewrite that dropped 192.0.2.30.
    QCOMPARE(ini.diskValue(QStringLiteral("192.0.2.31/time")), QStringLiteral("2"));
}

void TestConfigStore::removeServerTakesGroupAndSecret()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    IniFile ini;
    ConfigStore store(ini.path());
    // Gives the file a Settings group, so that the check further down can show that removing a
    // server leaves the settings alone.
    store.WriteLanguage(0);
    QCOMPARE(store.WriteServer(SampleRecord(QStringLiteral("192.0.2.41"), QStringLiteral("one"))),
             ConfigStore::WriteResult::Written);
    QCOMPARE(store.WriteServer(SampleRecord(QStringLiteral("192.0.2.42"), QStringLiteral("two"))),
             ConfigStore::WriteResult::Written);
    // Taken before the removal, because the key disappears with its group and this text is the
    // only way to ask the secret store for the old password afterwards.
    const QString storedFirst = ini.diskValue(QStringLiteral("192.0.2.41/password"));

    store.RemoveServer(QStringLiteral("192.0.2.41"));
    QCOMPARE(store.ReadContents().serverGroups, QStringList{QStringLiteral("192.0.2.42")});
    QCOMPARE(ConfigStore(ini.path()).ReadContents().iLanguage, 0);
    QVERIFY(!ini.text().contains("192.0.2.41"));
    // No password is left behind in the secret store either.
    QCOMPARE(UnprotectPassword(storedFirst), DefaultDevicePassword());
    QCOMPARE(UnprotectPassword(store.StoredPassword(QStringLiteral("192.0.2.42"))), QStringLiteral("two"));

    // An empty name would otherwise remove every group of the file.
    store.RemoveServer(QString());
    QCOMPARE(store.ReadContents().serverGroups, QStringList{QStringLiteral("192.0.2.42")});
    // Removes the second secret too, so the private store is left without this test's entries.
    store.RemoveServer(QStringLiteral("192.0.2.42"));
}

void TestConfigStore::refusesAddressesThatCannotNameAGroup_data()
{
    QTest::addColumn<QString>("ip");
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << "192.0.2.7/24";
    QTest::newRow("backslash") << "192.0.2.7\\24";
}

void TestConfigStore::refusesAddressesThatCannotNameAGroup()
{
    QFETCH(QString, ip);
    IniFile ini;
    ini.write("[Settings]\nlanguage=1\n");
    ConfigStore store(ini.path());
    // Refusal covers the whole record. The comparison below shows that not even the harmless
    // fields reached the file.
    QCOMPARE(store.WriteServer(SampleRecord(ip, QStringLiteral("pw"))), ConfigStore::WriteResult::Refused);
    QCOMPARE(ini.text(), QByteArray("[Settings]\nlanguage=1\n"));
}

void TestConfigStore::withoutServiceThePasswordKeyStaysAsItWas()
{
    IniFile ini;
    ini.write("[192.0.2.50]\npassword=b2xk\ndevice=before\n");
    // A child process is used so that the broken bus address affects only its environment and not
    // the tests that follow. With false the address points to a socket that does not exist,
    // instead of being unset.
    const ProbeRun run =
        RunWriteProbeWithoutService({ini.path(), QStringLiteral("192.0.2.50"), QStringLiteral("newSecret")}, false);
    // Exit code 1 is the expected outcome here: the record was written without its password
    // because no service could be reached.
    QVERIFY2(run.exitCode == 1, qPrintable(run.output));
    // The old password stays while the device name next to it is updated. Dropping the key would
    // lose the old password, and writing the new one in the clear would expose it.
    QCOMPARE(ini.diskValue(QStringLiteral("192.0.2.50/password")), QStringLiteral("b2xk"));
    QCOMPARE(ini.diskValue(QStringLiteral("192.0.2.50/device")), QStringLiteral("probe"));
    QVERIFY(!ini.text().contains("newSecret"));
}

void TestConfigStore::fileAndFolderKeptToTheOwner_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode"); // -1: no file yet
    QTest::addColumn<int>("expectedFileMode");
    QTest::newRow("new file") << 0755 << -1 << 0600;
    QTest::newRow("world-readable file") << 0755 << 0644 << 0600;
    QTest::newRow("group-writable file and folder") << 0775 << 0664 << 0600;
    // Group and others lose their access, but the owner's bits stay as they were: 0444 becomes
    // 0400, not 0600.
    QTest::newRow("read-only file stays read-only") << 0755 << 0444 << 0400;
}

void TestConfigStore::fileAndFolderKeptToTheOwner()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(int, expectedFileMode);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Resource"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(SetMode(folder, folderMode));
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("config.ini"));
    if (fileMode >= 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nlanguage=1\n");
        file.close();
        // The mode is set after the file is written and closed: a file created by open() gets a
        // mode that depends on the umask, and 0444 would stop its owner from opening it for
        // writing.
        QVERIFY(SetMode(path, fileMode));
    }
    // In force before the store is built, so that both its opening and its writing run under the
    // checks. Permission bits alone do not hold back a root user.
    const PermissionChecks checks;
    QVERIFY(checks.Apply());
    ConfigStore store(path);
    // Building the store is enough to tighten both modes; nothing has been written yet.
    QCOMPARE(ModeOf(folder), 0700);
    QCOMPARE(ModeOf(path), expectedFileMode);
    // Writing replaces the file; the new one is just as private.
    store.WriteLanguage(0);
    // In the read-only row the write must not hand the owner write permission either, so 0400 is
    // expected again.
    QCOMPARE(ModeOf(path), expectedFileMode);
}

void TestConfigStore::unusableFileToldOnceAndKept_data()
{
    // kind says how the path is prepared, and text is the file's content, where empty means that
    // no file is made. copyKept tells whether a .bad- copy must appear beside the file.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("problem");
    QTest::addColumn<bool>("copyKept");
    QTest::addColumn<bool>("changesKept"); // the store keeps the written values in memory
    const QByteArray good("[Settings]\nlanguage=1\n[192.0.2.5]\ntime=42\n");
    // The section header is never closed and the last line has no "=", so the INI parser reports
    // an error although the first group is readable.
    const QByteArray damaged("[192.0.2.5]\ntime=42\n[broken\nnot a setting\n");
    QTest::newRow("damaged text") << "file" << damaged << int(ConfigStore::Problem::NotParsed) << true << true;
    // The length 12 is given because the data contains zero bytes, at which a plain C string would
    // end.
    QTest::newRow("binary") << "file" << QByteArray("\x89PNG\r\n\x1a\n\0\0\x01[", 12)
                            << int(ConfigStore::Problem::NotParsed) << true << true;
    QTest::newRow("folder") << "folder" << QByteArray() << int(ConfigStore::Problem::IsFolder) << false << false;
    // Nothing of the old content is known here, so the changes are not kept in memory, unlike in
    // the read-only rows, where the file was read first.
    QTest::newRow("unreadable file") << "unreadable" << good << int(ConfigStore::Problem::NotReadable) << false
                                     << false;
    QTest::newRow("read-only file") << "read-only file" << good << int(ConfigStore::Problem::NotWritable) << false
                                    << true;
    QTest::newRow("read-only folder") << "read-only folder" << good << int(ConfigStore::Problem::NotWritable)
                                      << false << true;
    QTest::newRow("read-only folder, no file") << "read-only folder" << QByteArray()
                                               << int(ConfigStore::Problem::NotWritable) << false << true;
    // The damage is the problem reported, not the missing write permission. As the folder cannot
    // take a copy either, the file has to stay untouched and the changes are not kept.
    QTest::newRow("damaged in a read-only folder") << "read-only folder" << damaged
                                                   << int(ConfigStore::Problem::NotParsed) << false << false;
}

// Whatever is wrong with the file, the store says so once, with the file's name in the
// log, goes on, and never loses what the file held.
void TestConfigStore::unusableFileToldOnceAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(int, problem);
    QFETCH(bool, copyKept);
    QFETCH(bool, changesKept);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Resource"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("config.ini"));
    // A folder is put exactly where the store expects its file.
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (!text.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Mode 0200 lets the owner write but not read, so overwriting would be possible while the old
    // content stays unknown.
    if (kind == QLatin1String("unreadable"))
        QVERIFY(SetMode(path, 0200));
    if (kind == QLatin1String("read-only file"))
        QVERIFY(SetMode(path, 0400));
    // Done last, since the file could not be created once the folder is closed to writing. With
    // 0500 entries can be listed and opened but not added, renamed or deleted.
    if (kind == QLatin1String("read-only folder"))
        QVERIFY(SetMode(folder, 0500));

    // Declared outside the block below because the store's callback fills it and it is checked
    // after the store is gone.
    QList<ConfigStore::Condition> told;
    LogRecorder log;
    {
        // Declared before the store, so the store is destroyed first and whatever it still does
        // then also runs under the checks. They end with this block, before the folder is opened
        // up again.
        const PermissionChecks checks;
        QVERIFY2(checks.Apply(), "file permission checks could not be switched on");
        ConfigStore store(path, [&told](const ConfigStore &, const ConfigStore::Condition &condition) {
            told << condition;
        });
        // Four changes follow, each of which meets the same problem, yet the callback may be
        // called only once.
        store.WriteLanguage(0);
        // Written is expected in every row, even where the path is a folder: the result does not
        // speak for the state of the file, which is told through the callback and
        // CurrentCondition.
        QCOMPARE(store.WriteServer(SampleRecord(QStringLiteral("192.0.2.6"), QStringLiteral("pw"))),
                 ConfigStore::WriteResult::Written);
        store.WriteLanguage(1);
        store.RemoveServer(QStringLiteral("192.0.2.5"));
        // Read through the same store, so this passes on values held in memory even where the disk
        // could not take them.
        if (changesKept) {
            DeviceInfo read;
            store.ReadServer(QStringLiteral("192.0.2.6"), 0, &read);
            QCOMPARE(read.device, QStringLiteral("Front desk"));
            QCOMPARE(read.time, QStringLiteral("120"));
        }
        // The condition still stands after all the writes, also in the damaged rows where the file
        // has meanwhile become readable again.
        QCOMPARE(store.CurrentCondition().problem, ConfigStore::Problem(problem));
    }
    // Gives the owner write access back, without which the temporary folder could not be cleared
    // away at the end.
    SetMode(folder, 0700);

    QCOMPARE(told.size(), 1);
    QCOMPARE(int(told.first().problem), problem);
    QVERIFY(log.AnyLineContains(path));
    const QStringList copies = KeptCopies(path);
    if (copyKept) {
        QCOMPARE(copies.size(), 1);
        const QString copy = QDir(folder).absoluteFilePath(copies.first());
        QCOMPARE(told.first().keptCopy, copy);
        // The copy holds the damaged bytes unchanged, including the part the parser could not use.
        QCOMPARE(FileBytes(copy), text);
        QCOMPARE(ModeOf(copy), 0600);
        // What could be read went on into a file that parses again, with the later changes.
        QSettings onDisk(path, QSettings::IniFormat);
        QCOMPARE(onDisk.value(QStringLiteral("192.0.2.6/time")).toString(), QStringLiteral("120"));
        // The language was written twice, first 0 and then 1; the later value has to be the one on
        // disk.
        QCOMPARE(onDisk.value(QStringLiteral("Settings/language")).toString(), QStringLiteral("1"));
        QCOMPARE(onDisk.status(), QSettings::NoError);
    } else {
        QVERIFY(copies.isEmpty());
        QVERIFY(told.first().keptCopy.isEmpty());
        // Without a copy the path must be just as it was found: still a folder, still missing, or
        // still holding the same bytes.
        if (kind == QLatin1String("folder"))
            QVERIFY(QFileInfo(path).isDir());
        else if (text.isEmpty())
            QVERIFY(!QFileInfo::exists(path));
        else
            QCOMPARE(FileBytes(path), text);
    }
}

void TestConfigStore::fileDamagedMeanwhileIsCopiedBeforeWriting()
{
    IniFile ini;
    ini.write("[Settings]\nlanguage=1\n");
    QList<ConfigStore::Condition> told;
    ConfigStore store(ini.path(), [&told](const ConfigStore &, const ConfigStore::Condition &condition) {
        told << condition;
    });
    // The file changes after the store has opened it in good order. Everything before the
    // unfinished header can still be parsed.
    const QByteArray damaged("[Settings]\nlanguage=1\n[192.0.2.7]\ntime=5\n[cut off");
    ini.write(damaged);
    // This write has to notice the damage by itself, for no read comes in between. Writing
    // straight away would destroy the only copy of the new content.
    store.WriteLanguage(0);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().problem, ConfigStore::Problem::NotParsed);
    QCOMPARE(KeptCopies(ini.path()).size(), 1);
    QCOMPARE(FileBytes(told.first().keptCopy), damaged);
    QCOMPARE(ini.diskValue(QStringLiteral("Settings/language")), QStringLiteral("0"));
    // This group was never in the file the store opened, so its survival shows that the write
    // merged what was readable on disk with its own change.
    QCOMPARE(ini.diskValue(QStringLiteral("192.0.2.7/time")), QStringLiteral("5"));
}

void TestConfigStore::unavailablePasswordNeverWrittenOver()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    const QString ip = QStringLiteral("192.0.2.60");
    // Puts the secret into the store directly and returns the text for the file, or nothing if it
    // could not be protected; hence the check before stored is used.
    const std::optional<QString> stored = ProtectPassword(QStringLiteral("Real-Secret-60"), ip);
    QVERIFY(stored);
    IniFile ini;
    ini.write("[192.0.2.60]\npassword=" + stored->toUtf8() + "\ntime=1\n");
    ConfigStore store(ini.path());
    // As the record stands while the store did not answer at start: no password known.
    DeviceInfo waiting = SampleRecord(ip, QString());
    // This mark makes the empty password mean "not known yet". Without it, an empty password would
    // look like one to be saved and could replace the real secret.
    waiting.passwordWait = PasswordWait::Store;
    QCOMPARE(store.WriteServer(waiting), ConfigStore::WriteResult::Written);
    // The password key keeps its exact text while the other fields are written as usual: time goes
    // from 1 to 120.
    QCOMPARE(ini.diskValue(ip + QStringLiteral("/password")), *stored);
    QCOMPARE(ini.diskValue(ip + QStringLiteral("/time")), QStringLiteral("120"));
    QCOMPARE(UnprotectPassword(*stored), QStringLiteral("Real-Secret-60"));
    // Read again, the server waits for the store once more, which still holds the real secret.
    DeviceInfo again;
    store.ReadServer(ip, 0, &again);
    QCOMPARE(again.passwordWait, PasswordWait::Store);
    QCOMPARE(UnprotectPassword(store.StoredPassword(ip)), QStringLiteral("Real-Secret-60"));
    // The secret was stored by hand, so it is removed by hand; the result also shows that the
    // store really let it go.
    QVERIFY(ForgetPassword(ip));
}

// The guiless main sets up only a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_ConfigStore.moc"
