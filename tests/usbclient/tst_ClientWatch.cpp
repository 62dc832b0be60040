// The watch over our real USB client process on its default channel, with short pauses:
// a client that served steadily is started again however often it dies; one that keeps
// dying soon after each start is given up, and the user told once.

#include "dialogs/notices/Notices.h"
#include "usbclient/ClientWatch.h"
#include "usbclient/FifoPipeTransport_posix.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kStartMs = 5000;

ClientWatchSchedule ShortSchedule()
{
    ClientWatchSchedule schedule;
    schedule.restartDelaysMs = {50, 100};
    schedule.serveWithinMs = 3000;
    schedule.probeEveryMs = 20;
    schedule.steadyAfterMs = 400;
    return schedule;
}

bool ChannelOpens()
{
    FifoPipeTransport transport;
    const int fd = transport.Open();
    transport.Close(fd);
    return fd >= 0;
}

} // namespace

class ClientWatchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void steadyClientStartedAgainEveryTime();
    void clientDyingSoonAfterEachStartGivenUpAndToldOnce();

private:
    // Kills the running client the way a crash would, once it serves.
    bool KillWhenServing(ClientWatch &watch);

    std::unique_ptr<QTemporaryDir> dir;
    QString clientPath;
    QStringList told;
    QProcess process;
    int lost = 0;
};

void ClientWatchTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    clientPath = dir->filePath(QStringLiteral("vhui64.exe"));
    QVERIFY(QFile::copy(QStringLiteral(ZARN_USB_CLIENT), clientPath));
    told.clear();
    lost = 0;
    Notices::SetAnswerer([this](const Notices::Shown &shown) {
        told << shown.text;
        return QMessageBox::Ok;
    });
}

void ClientWatchTest::cleanup()
{
    Notices::SetAnswerer({});
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kStartMs);
    }
}

bool ClientWatchTest::KillWhenServing(ClientWatch &watch)
{
    if (!QTest::qWaitFor([&] { return watch.IsServing(); }, kStartMs))
        return false;
    const int lostBefore = lost;
    if (::kill(static_cast<pid_t>(process.processId()), SIGKILL) != 0)
        return false;
    return QTest::qWaitFor([&] { return lost > lostBefore && !watch.IsServing(); }, kStartMs);
}

void ClientWatchTest::steadyClientStartedAgainEveryTime()
{
    ClientWatch watch(process, clientPath, dir->path(), ChannelOpens, ShortSchedule());
    connect(&watch, &ClientWatch::Lost, this, [this] { ++lost; });
    watch.Start();
    // More deaths than starts in a row are allowed, each after the client ran steadily.
    for (int death = 1; death <= 4; ++death) {
        QVERIFY(QTest::qWaitFor([&] { return watch.IsServing(); }, kStartMs));
        QTest::qWait(600);
        QVERIFY2(KillWhenServing(watch), qPrintable(QString::number(death)));
    }
    QVERIFY(QTest::qWaitFor([&] { return watch.IsServing(); }, kStartMs));
    QVERIFY(ChannelOpens());
    QCOMPARE(lost, 4);
    QCOMPARE(told, QStringList());

    watch.Stop();
    QCOMPARE(process.state(), QProcess::NotRunning);
    QVERIFY(!QFile::exists(QString::fromLatin1(FifoPipeTransport::kDefaultRequestPath)));
    QVERIFY(!watch.IsServing());
}

void ClientWatchTest::clientDyingSoonAfterEachStartGivenUpAndToldOnce()
{
    ClientWatch watch(process, clientPath, dir->path(), ChannelOpens, ShortSchedule());
    connect(&watch, &ClientWatch::Lost, this, [this] { ++lost; });
    watch.Start();
    // The first start and the two starts again of the schedule each die at once.
    for (int death = 1; death <= 3; ++death)
        QVERIFY2(KillWhenServing(watch), qPrintable(QString::number(death)));
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().startsWith(QLatin1String("The USB client cannot be started.")));

    QTest::qWait(500);
    QCOMPARE(process.state(), QProcess::NotRunning);
    QVERIFY(!watch.IsServing());
    QCOMPARE(lost, 3);
    QCOMPARE(told.size(), 1);
}

QTEST_MAIN(ClientWatchTest)
#include "tst_ClientWatch.moc"
