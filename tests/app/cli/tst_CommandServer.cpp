// The window's command socket under a flood of connections, at a lowered descriptor
// limit: it stays open and answers, drops connections that send nothing, and comes back
// when an accept failed for want of descriptors and Qt gave the socket up.

#include "app/cli/CommandServer.h"
#include "app/cli/ServerBoard.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// The descriptor limit of this test program, the window's process here.
constexpr rlim_t kLowLimit = 160;

// The window's rows stand still here: this test is about the socket, not the servers.
class StillBoard : public ServerBoard
{
public:
    std::optional<QList<ServerView>> Servers() const override
    {
        ServerView server;
        server.name = QStringLiteral("PS-One");
        server.address = QStringLiteral("10.0.0.2");
        server.state = Free;
        return QList<ServerView>{server};
    }
    void Take(const QString &, int) override {}
    void GiveBack(const QString &) override {}
    void Link(const QString &, const QString &) override {}
};

// Another process that opens `count` connections to `path` and sends nothing on them; they
// stay open until Finish(). It raises its own descriptor limit, and writes one byte to its
// pipe when all its connects are done (failed ones included).
class Flooder
{
public:
    Flooder(const QString &path, int count)
    {
        int done[2];
        int hold[2];
        if (::pipe(done) != 0 || ::pipe(hold) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        pid = ::fork();
        if (pid == 0) {
            // Only system calls from here on: this is a copy of a Qt program.
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            ::close(done[0]);
            ::close(hold[1]);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            for (int i = 0; i < count; ++i) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                // A server that accepts nothing more does not hold the flood up for long.
                const timeval patience{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
                if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                    ::close(fd);
            }
            const char byte = 1;
            (void)!::write(done[1], &byte, 1);
            char ignored;
            (void)!::read(hold[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(done[1]);
        ::close(hold[0]);
        doneFd = done[0];
        holdFd = hold[1];
    }
    ~Flooder() { Finish(); }

    // Runs the event loop until the connects are done.
    bool WaitDone(int timeoutMs)
    {
        return QTest::qWaitFor(
            [this] {
                pollfd ready{doneFd, POLLIN, 0};
                return doneFd >= 0 && ::poll(&ready, 1, 0) == 1;
            },
            timeoutMs);
    }

    void Finish()
    {
        if (pid <= 0)
            return;
        ::close(holdFd);
        ::close(doneFd);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
    int doneFd = -1;
    int holdFd = -1;
};

// A list command sent without blocking this process's event loop (the server is here):
// true when its answer names the board's server.
bool ListAnswered(const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 3000))
        return false;
    CommandRequest request;
    request.kind = CommandKind::List;
    socket.write(EncodeRequest(request));
    if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 3000))
        return false;
    const std::optional<CommandResponse> response = DecodeResponse(socket.readLine());
    return response && response->exitCode == ExitDone && response->servers.size() == 1
           && response->servers.first().name == QStringLiteral("PS-One");
}

int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace

class TestCommandServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void floodOfIdleConnections();
    void socketComesBackAfterFailedAccept();

private:
    QTemporaryDir folder;
    StillBoard board;
};

void TestCommandServer::initTestCase()
{
    QVERIFY(folder.isValid());
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    QVERIFY(limit.rlim_max >= 2 * kLowLimit);
    limit.rlim_cur = kLowLimit;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    // Room for the server's cap of connections and more.
    QVERIFY(OpenDescriptors() < 40);
}

// Far more idle connections than the process has descriptors: the socket stays, answers a
// command meanwhile, holds at most its cap, and lets the idle ones go after their time.
void TestCommandServer::floodOfIdleConnections()
{
    const QString path = folder.filePath(QStringLiteral("flood.socket"));
    CommandServer server(board, path);
    QVERIFY(server.Listen());

    Flooder flood(path, 4 * int(kLowLimit));
    QVERIFY(flood.WaitDone(20000));
    QVERIFY(QFile::exists(path));
    QVERIFY2(server.OpenConnections() <= CommandServer::kMaxConnections, qPrintable(QString::number(server.OpenConnections())));
    QVERIFY(OpenDescriptors() < int(kLowLimit));
    QVERIFY(ListAnswered(path));

    // The connections that sent nothing are closed after their time; the socket still answers.
    QTRY_COMPARE_WITH_TIMEOUT(server.OpenConnections(), 0, CommandServer::kRequestTimeoutMs + 3000);
    QVERIFY(ListAnswered(path));
}

// With every descriptor of the process taken, an accept fails and Qt closes the socket and
// removes its file; once descriptors are free again, the socket is back and answers.
void TestCommandServer::socketComesBackAfterFailedAccept()
{
    const QString path = folder.filePath(QStringLiteral("lost.socket"));
    CommandServer server(board, path);
    QVERIFY(server.Listen());

    std::vector<int> taken;
    const auto takeAll = [&taken] {
        for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY))
            taken.push_back(fd);
    };
    takeAll();
    // Room for the flooder's pipes only; its connect is accepted once the event loop runs.
    for (int i = 0; i < 4; ++i) {
        ::close(taken.back());
        taken.pop_back();
    }
    {
        Flooder one(path, 1);
        takeAll();
        QVERIFY(one.WaitDone(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(path), 3000);
    }
    for (int fd : taken)
        ::close(fd);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), CommandServer::kRelistenCheckMs + 2000);
    QVERIFY(ListAnswered(path));
}

QTEST_GUILESS_MAIN(TestCommandServer)
#include "tst_CommandServer.moc"
