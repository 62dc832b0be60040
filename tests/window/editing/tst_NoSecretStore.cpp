/*
 * Starts probe programs as child processes and judges them from outside, by exit code, printed
 * lines and the config file they leave. One test gives its probe a session bus address where
 * nothing listens; the other gives it a path that leads to the test's own bus only later. Both
 * read standard output in a fixed order: report lines first, then a BOXES line, then one line per
 * message box. Both also check that the password stays out of standard error.
 */
#include "tests/window/editing/EditingSupport.h"

#include "core/DeviceInfo.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordCodec.h"
#include "tests/settings/SecretStoreGuard.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Without a secret service the window still runs, keeps no password on disk in any
// readable form and tells the user once.
class TestNoSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passwordsNotStoredToldOnce();
    void storedPasswordWaitsForTheStore();
};

void TestNoSecretStore::passwordsNotStoredToldOnce()
{
    const QString password = QStringLiteral("Probe-Secret-4711");
    QTemporaryDir keep;
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folder is fresh and nothing creates "no-bus" in it, so the probe cannot reach a bus
    // whatever session the test itself runs in. Only the child's environment is changed.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + keep.filePath(QStringLiteral("no-bus")));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ZARN_NO_SECRET_STORE_PROBE), {password});
    QVERIFY(probe.waitForFinished(40000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);

    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int boxesAt = lines.indexOf(QStringLiteral("BOXES"));
    // The line just before BOXES carries the config file, so BOXES at index 0 would leave nothing
    // to decode. A missing BOXES gives -1 and fails here too.
    QVERIFY2(boxesAt >= 1, qPrintable(output));
    const QStringList boxes = lines.mid(boxesAt + 1);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().startsWith(QLatin1String("Passwords cannot be saved")));

    // Base64 keeps the file on one output line in spite of its own line breaks; mid drops the 7
    // characters of "CONFIG ".
    const QByteArray file = QByteArray::fromBase64(lines.value(boxesAt - 1).mid(int(qstrlen("CONFIG "))).toLatin1());
    QVERIFY2(file.contains("[127.0.0.5]"), file.constData());
    // The group and the time show that settings were written, so the missing password below is not
    // just the result of an empty file.
    QVERIFY(file.contains("time=33"));
    QVERIFY(!file.contains("password="));
    QVERIFY(!file.contains(password.toUtf8()));
    // The plain search would miss a password that was merely encoded, so its base64 form is looked
    // for too.
    QVERIFY(!file.contains(password.toUtf8().toBase64()));
    QVERIFY(!probe.readAllStandardError().contains(password.toUtf8()));
}

// A stored password that the store cannot give at start is not replaced by anything:
// nothing goes to its server, the row asks for the password, a change of the server
// leaves the secret alone, and once the store answers the server is logged in with it.
void TestNoSecretStore::storedPasswordWaitsForTheStore()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.startsWith(QLatin1String("unix:path=")))
        QSKIP("the session bus has no socket path to link to");
    // Options after a comma are cut off: "unix:path=/tmp/bus,guid=1f" gives "/tmp/bus", a path
    // that a link can point to.
    const QString busSocket = address.mid(int(qstrlen("unix:path="))).section(QLatin1Char(','), 0, 0);

    const QString ip = QStringLiteral("127.0.0.5");
    const QString password = QStringLiteral("Kept-Secret-77");
    // The password is protected here, in the test's own process, and the file gets only the
    // returned value.
    const std::optional<QString> stored = ProtectPassword(password, ip);
    QVERIFY(stored);
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    QVERIFY(WriteConfigFile(dataDir, "[127.0.0.5]\nuserName=admin\npassword=" + stored->toUtf8()
                                         + "\ndevice=PS-Five\nip=127.0.0.5\ntime=500\n"));

    // The store is reached through this link, which is made only while the window runs.
    const QString link = root.filePath(QStringLiteral("bus"));
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + link);
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ZARN_STORE_COMES_BACK_PROBE), {dataDir, link, busSocket, password});
    QVERIFY(probe.waitForFinished(90000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Indexes 0 to 2 are read below, so shorter output has to stop the test here.
    QVERIFY2(lines.size() >= 3, qPrintable(output));

    QCOMPARE(lines.at(0), QStringLiteral("WAITING state=%1 requests=0 text=Waiting for the password from the secret store").arg(LoginFailed));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("BACK state=%1 ").arg(Free)), qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), QStringLiteral("BOXES"));
    const QStringList boxes = lines.mid(3);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().startsWith(QLatin1String("Stored passwords cannot be read")));

    const QString configPath = ConfigStore::ConfigFilePath(dataDir);
    // The file started with time=500, so 77 proves that a change was saved while the password
    // value beside it still leads to the same secret.
    QCOMPARE(ConfigValue(configPath, QStringLiteral("127.0.0.5/time")), QStringLiteral("77"));
    QCOMPARE(UnprotectPassword(ConfigValue(configPath, QStringLiteral("127.0.0.5/password"))), password);
    QVERIFY(!probe.readAllStandardError().contains(password.toUtf8()));
    QVERIFY(ForgetPassword(ip));
}

QTEST_MAIN(TestNoSecretStore)
#include "tst_NoSecretStore.moc"
