#include "app/SingleInstanceGuard.h"

#include <QProcess>
#include <QSharedMemory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <memory>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
// A user of the window who is not root (no account needed for what the guard uses).
constexpr uid_t kUser = 4242;

// Another user (nobody) makes a segment anyone may use under the System V key of
// `keyFile`, as a user who wants to keep others' windows from starting would: making the
// file first when it is missing, or, where it cannot see the file, under the key `known`.
// The segment's id, or -1.
int SegmentOfNobody(const QString &keyFile, key_t known = -1)
{
    const QByteArray path = QFile::encodeName(keyFile);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        int id = -1;
        if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            if (known == -1) {
                const int fd = ::open(path.constData(), O_CREAT | O_RDWR, 0644);
                if (fd >= 0)
                    ::close(fd);
            }
            const key_t key = known != -1 ? known : ::ftok(path.constData(), 'Q');
            if (key != -1)
                id = ::shmget(key, 1, IPC_CREAT | 0666);
        }
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &id, sizeof id);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int id = -1;
    if (child < 0 || ::read(pipeEnds[0], &id, sizeof id) != sizeof id)
        id = -1;
    ::close(pipeEnds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return id;
}

} // namespace

// Real processes hold the guard; a second one must be refused while the first lives,
// a first one killed with SIGKILL must not lock anybody out, and another user's segment
// does not count.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        key = QStringLiteral("zarn-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        folder = std::make_unique<QTemporaryDir>();
    }
    // The killed guards' segments go with their key files, so none is left on the machine.
    void cleanup()
    {
        for (const QString &file : QDir(folder->path()).entryList({QStringLiteral("*.instance")}, QDir::Files)) {
            QSharedMemory left;
            left.setNativeKey(folder->filePath(file));
            if (left.attach())
                left.detach();
        }
    }
    void secondInstanceRefusedWhileFirstRuns();
    void crashedInstanceIsReclaimed();
    void anotherUsersSegmentDoesNotBlock_data();
    void anotherUsersSegmentDoesNotBlock();

private:
    QString probePath() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/single_instance_probe"); }
    QString runProbeOnce()
    {
        QProcess probe;
        probe.start(probePath(), {key, folder->path()});
        if (!probe.waitForReadyRead(10000))
            return QStringLiteral("no answer");
        const QString answer = QString::fromLatin1(probe.readLine()).trimmed();
        if (!probe.waitForFinished(2000)) {
            probe.kill();
            probe.waitForFinished(2000);
        }
        return answer;
    }
    QString key;
    std::unique_ptr<QTemporaryDir> folder; // the user's own folder of the guard
};

void TestSingleInstance::secondInstanceRefusedWhileFirstRuns()
{
    QProcess first;
    first.start(probePath(), {key, folder->path()});
    QVERIFY(first.waitForReadyRead(10000));
    QCOMPARE(QString::fromLatin1(first.readLine()).trimmed(), QStringLiteral("held"));

    QCOMPARE(runProbeOnce(), QStringLiteral("refused"));
    // The refused start left the running one in charge.
    QCOMPARE(runProbeOnce(), QStringLiteral("refused"));

    first.kill();
    first.waitForFinished(5000);
}

void TestSingleInstance::crashedInstanceIsReclaimed()
{
    QProcess first;
    first.start(probePath(), {key, folder->path()});
    QVERIFY(first.waitForReadyRead(10000));
    QCOMPARE(QString::fromLatin1(first.readLine()).trimmed(), QStringLiteral("held"));
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(5000));

    // The segment outlived the crash; the next start reclaims it and runs.
    QProcess next;
    next.start(probePath(), {key, folder->path()});
    QVERIFY(next.waitForReadyRead(10000));
    QCOMPARE(QString::fromLatin1(next.readLine()).trimmed(), QStringLiteral("held"));
    QCOMPARE(runProbeOnce(), QStringLiteral("refused"));
    next.kill();
    next.waitForFinished(5000);
}

void TestSingleInstance::anotherUsersSegmentDoesNotBlock_data()
{
    QTest::addColumn<bool>("underOwnKey");
    QTest::addColumn<bool>("stillGuarded"); // a second copy of the user's own is still refused
    // Where every user's copy used to look: a key file in the shared temporary folder.
    QTest::newRow("under the key all users shared") << false << true;
    // Under this user's own key, as if the other user had found its number (ftok keeps 16 bits
    // of the file's inode, few enough to try): the window starts, unguarded.
    QTest::newRow("under this user's key") << true << false;
}

// Two users who are not root: the user of the window (kUser) and another (nobody), who
// made a segment anyone may use beforehand.
void TestSingleInstance::anotherUsersSegmentDoesNotBlock()
{
    QFETCH(bool, underOwnKey);
    QFETCH(bool, stillGuarded);
    if (::geteuid() != 0)
        QSKIP("needs root, to act as two other users");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("needs setpriv (util-linux)");
    QVERIFY(::chown(QFile::encodeName(folder->path()).constData(), kUser, kUser) == 0);
    const auto runAsUser = [this](QProcess &probe) {
        probe.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(kUser), QStringLiteral("--regid=%1").arg(kUser),
                                                QStringLiteral("--clear-groups"), probePath(), key, folder->path()});
        return probe.waitForReadyRead(10000) ? QString::fromLatin1(probe.readLine()).trimmed() : QStringLiteral("no answer");
    };

    QString keyFile = QSharedMemory(key).nativeKey();
    if (underOwnKey) {
        // The guard's own key file, as a killed guard leaves it; its segment goes first.
        QProcess holder;
        QCOMPARE(runAsUser(holder), QStringLiteral("held"));
        holder.kill();
        holder.waitForFinished(5000);
        const QStringList files = QDir(folder->path()).entryList({QStringLiteral("*.instance")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        keyFile = folder->filePath(files.first());
        QSharedMemory stale;
        stale.setNativeKey(keyFile);
        if (stale.attach())
            stale.detach();
        QFile made(keyFile);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QVERIFY(::chown(QFile::encodeName(keyFile).constData(), kUser, kUser) == 0);
    }
    // The other user cannot look into this user's folder: it is told the number.
    const int planted = SegmentOfNobody(keyFile, underOwnKey ? ::ftok(QFile::encodeName(keyFile).constData(), 'Q') : -1);
    QVERIFY(planted >= 0);
    const auto removePlanted = qScopeGuard([&] {
        ::shmctl(planted, IPC_RMID, nullptr);
        if (!underOwnKey)
            QFile::remove(keyFile);
    });

    QProcess first;
    QCOMPARE(runAsUser(first), QStringLiteral("held"));
    QProcess second;
    QCOMPARE(runAsUser(second), stillGuarded ? QStringLiteral("refused") : QStringLiteral("held"));
    for (QProcess *probe : {&first, &second}) {
        probe->kill();
        probe->waitForFinished(5000);
    }
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
