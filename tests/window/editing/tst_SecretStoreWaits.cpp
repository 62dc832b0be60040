#include "core/DeviceInfo.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// A secret store that is locked or does not answer never gets a stand-in password sent:
// the servers wait, their rows say for what, and the window never waits for the store.
// Each case runs a probe window in a secret store of its own, which it locks or stops.
class TestSecretStoreWaits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lockedKeyringWaitsForTheUnlock();
    void storeThatDoesNotAnswerHoldsNothing();
    void closingNeverWaitsForTheStore();

private:
    static QStringList RunProbe(const QString &mode);
};

QStringList TestSecretStoreWaits::RunProbe(const QString &mode)
{
    QTemporaryDir root;
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a display the keyring's unlock prompt cannot be shown: it is dismissed at once.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral("bash"), {QStringLiteral(ZARN_WITH_SECRET_STORE), QStringLiteral(ZARN_SECRET_STORE_WAITS_PROBE),
                                         mode, root.filePath(QStringLiteral("data"))});
    if (!probe.waitForFinished(120000)) {
        probe.kill();
        probe.waitForFinished(5000);
    }
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        qWarning().noquote() << "probe ended with" << probe.exitCode() << output << probe.readAllStandardError();
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The login keyring is locked at start and the unlock prompt dismissed: no server whose
// password the store keeps (or may keep) is sent anything, the user is told once, and
// after the unlock each logs in with its own password, the default one only where the
// store holds no secret. A server without a stored password logs in at once.
void TestSecretStoreWaits::lockedKeyringWaitsForTheUnlock()
{
    const QStringList lines = RunProbe(QStringLiteral("locked"));
    const QString waiting = QStringLiteral("state=%1 requests=0 text=Waiting for the keyring to be unlocked").arg(LoginFailed);
    QVERIFY2(lines.contains(QStringLiteral("LOCKED 127.0.0.5 ") + waiting), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.contains(QStringLiteral("LOCKED 127.0.0.6 ") + waiting));
    QVERIFY(lines.filter(QStringLiteral("LOCKED 127.0.0.7 state=%1 ").arg(Free)).size() == 1);
    QVERIFY(lines.filter(QStringLiteral("UNLOCKED 127.0.0.5 state=%1 ").arg(Free)).size() == 1);
    QVERIFY(lines.filter(QStringLiteral("UNLOCKED 127.0.0.6 state=%1 ").arg(Free)).size() == 1);
    const int boxesAt = lines.indexOf(QStringLiteral("BOXES"));
    QVERIFY(boxesAt >= 0);
    QCOMPARE(lines.mid(boxesAt + 1),
             QStringList{QStringLiteral("The keyring was not unlocked, so the stored passwords cannot be read. "
                                        "Their servers wait until it is unlocked, or until you enter the password again.")});
}

// The store is stopped before the window starts: the window does not wait for it (any
// call to the store takes 20 s to give up), its rows wait and nothing is sent to their
// servers; once the store goes on, every server logs in with its own password.
void TestSecretStoreWaits::storeThatDoesNotAnswerHoldsNothing()
{
    const QStringList lines = RunProbe(QStringLiteral("hung"));
    const QStringList started = lines.filter(QStringLiteral("STARTED ms="));
    QCOMPARE(started.size(), 1);
    QVERIFY2(started.first().mid(int(qstrlen("STARTED ms="))).toInt() < 10000, qPrintable(started.first()));
    for (const QString &ip : {QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.6"), QStringLiteral("127.0.0.7"),
                              QStringLiteral("127.0.0.8")}) {
        QVERIFY2(lines.contains(QStringLiteral("HUNG %1 state=%2 requests=0 text=Waiting for the password from the secret store")
                                    .arg(ip)
                                    .arg(LoginFailed)),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines.filter(QStringLiteral("ANSWERED %1 state=%2 ").arg(ip).arg(Free)).size() == 1);
    }
    const int boxesAt = lines.indexOf(QStringLiteral("BOXES"));
    QVERIFY(boxesAt >= 0);
    QCOMPARE(lines.mid(boxesAt + 1), QStringList());
}

// The window is closed while its read of the passwords still waits for the stopped store:
// the read is ended, not waited for (a call to the store takes 20 s to give up).
void TestSecretStoreWaits::closingNeverWaitsForTheStore()
{
    const QStringList lines = RunProbe(QStringLiteral("close"));
    QVERIFY2(lines.contains(QStringLiteral("HUNG 127.0.0.5 state=%1 requests=0 text=Waiting for the password from the secret store")
                                .arg(LoginFailed)),
             qPrintable(lines.join(QLatin1Char('\n'))));
    const QStringList closed = lines.filter(QStringLiteral("CLOSED ms="));
    QCOMPARE(closed.size(), 1);
    QVERIFY2(closed.first().mid(int(qstrlen("CLOSED ms="))).toInt() < 10000, qPrintable(closed.first()));
}

QTEST_GUILESS_MAIN(TestSecretStoreWaits)
#include "tst_SecretStoreWaits.moc"
