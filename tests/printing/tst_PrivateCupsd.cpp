// The tests' private scheduler and its stand-in backend: a job waits in the queue while the
// server's device is not attached here, and prints once this computer uses it.
#include "tests/printing/PrivateCupsd.h"
#include "tests/tools/EmulatorProcess.h"

#include <QTcpSocket>
#include <QtTest>

class tst_PrivateCupsd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobWaitsUntilDeviceIsAttachedHere();
};

void tst_PrivateCupsd::jobWaitsUntilDeviceIsAttachedHere()
{
    QTemporaryDir dir;
    const QString control = dir.filePath(QStringLiteral("emulator.ctl"));
    const QList<QHostAddress> addresses{QHostAddress(QStringLiteral("127.0.0.2"))};
    EmulatorPorts ports{FreeUdpPort(addresses), FreeUdpPort(addresses), FreeTcpPort(addresses)};
    EmulatorProcess emulator;
    // Start returns the error text, with an empty string for success, so comparing with QString()
    // prints the reason when it fails.
    QCOMPARE(emulator.Start(R"({"Servers": [{"Address": "127.0.0.2"}]})", ports, {QStringLiteral("--control-socket"), control}),
             QString());

    PrivateCupsd cupsd;
    cupsd.SetDevices(control);
    QCOMPARE(cupsd.Start(), QString());
    QCOMPARE(cupsd.AddQueue(QStringLiteral("Front"), QStringLiteral("127.0.0.2")), QString());
    QString error;
    const int job = cupsd.Print(QStringLiteral("Front"), "page one\n", &error);
    QVERIFY2(job > 0, qPrintable(error));

    // Not attached: the backend keeps the job waiting.
    QTest::qWait(1500);
    QCOMPARE(cupsd.Printed(), QStringList());
    // An empty printed list would also fit a job that was dropped, so the queue itself has to show
    // the job as still pending.
    QVERIFY(cupsd.Client(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("Front")})
                .output.contains(QStringLiteral("Front-%1").arg(job)));

    QTcpSocket hub;
    hub.connectToHost(QStringLiteral("127.0.0.2"), ports.hub);
    QVERIFY(hub.waitForConnected(5000));
    hub.write("USE 1\n");
    // A line already buffered is taken at once. Otherwise the socket is pumped for 100 ms and
    // asked again, since the data that arrives may be only part of a line.
    QTRY_VERIFY_WITH_TIMEOUT(hub.canReadLine() || (hub.waitForReadyRead(100) && hub.canReadLine()), 5000);
    QCOMPARE(hub.readLine(), QByteArray("OK\n"));

    // The same job, not a second one, must now come out: its name is the queue and the id that
    // Print returned.
    QTRY_COMPARE_WITH_TIMEOUT(cupsd.Printed(), QStringList{QStringLiteral("Front-%1").arg(job)}, 10000);
    QCOMPARE(cupsd.PrintedText(QStringLiteral("Front"), job), QByteArray("page one\n"));
}

QTEST_GUILESS_MAIN(tst_PrivateCupsd)
#include "tst_PrivateCupsd.moc"
