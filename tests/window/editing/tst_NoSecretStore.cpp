#include "tests/window/editing/EditingSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Without a secret service the window still runs, keeps no password on disk in any
// readable form and tells the user once.
class TestNoSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void passwordsNotStoredToldOnce();
};

void TestNoSecretStore::passwordsNotStoredToldOnce()
{
    const QString password = QStringLiteral("Probe-Secret-4711");
    QTemporaryDir keep;
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
    QVERIFY2(boxesAt >= 1, qPrintable(output));
    const QStringList boxes = lines.mid(boxesAt + 1);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().startsWith(QLatin1String("Passwords cannot be saved")));

    const QByteArray file = QByteArray::fromBase64(lines.value(boxesAt - 1).mid(int(qstrlen("CONFIG "))).toLatin1());
    QVERIFY2(file.contains("[127.0.0.5]"), file.constData());
    QVERIFY(file.contains("time=33"));
    QVERIFY(!file.contains("password="));
    QVERIFY(!file.contains(password.toUtf8()));
    QVERIFY(!file.contains(password.toUtf8().toBase64()));
    QVERIFY(!probe.readAllStandardError().contains(password.toUtf8()));
}

QTEST_MAIN(TestNoSecretStore)
#include "tst_NoSecretStore.moc"
