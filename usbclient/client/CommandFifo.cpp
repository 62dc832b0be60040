#include "usbclient/client/CommandFifo.h"

#include "usbclient/client/HubCommands.h"

#include <QDebug>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More than this without a command end is not the channel protocol.
constexpr int kMaxCommandBytes = 4096;

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

CommandFifo::CommandFifo(const QString &requestPath, const QString &responsePath, HubCommands &hubCommands)
    : commands(hubCommands)
{
    request.path = requestPath;
    response.path = responsePath;
}

CommandFifo::~CommandFifo()
{
    delete notifier;
    if (requestFd >= 0)
        close(requestFd);
    if (keepOpenFd >= 0)
        close(keepOpenFd);
    Remove(request);
    Remove(response);
}

bool CommandFifo::Start(QString &error)
{
    if (!Create(request, error) || !Create(response, error))
        return false;
    const QByteArray path = QFile::encodeName(request.path);
    requestFd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    keepOpenFd = requestFd < 0 ? -1 : open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (requestFd < 0 || keepOpenFd < 0) {
        error = QStringLiteral("cannot open %1: %2").arg(request.path, ErrnoText());
        return false;
    }
    notifier = new QSocketNotifier(requestFd, QSocketNotifier::Read);
    connect(notifier, &QSocketNotifier::activated, this, &CommandFifo::ReadRequests);
    return true;
}

bool CommandFifo::Create(OwnFifo &fifo, QString &error)
{
    const QByteArray path = QFile::encodeName(fifo.path);
    struct stat info {};
    if (lstat(path.constData(), &info) == 0) {
        // Only a FIFO of this user is taken over: one left by a client that was killed.
        if (!S_ISFIFO(info.st_mode) || info.st_uid != geteuid()) {
            error = QStringLiteral("%1 exists and is not a FIFO of this user").arg(fifo.path);
            return false;
        }
        // A reader on the request FIFO is a client that still runs.
        const int probe = &fifo == &request ? open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC) : -1;
        if (probe >= 0) {
            close(probe);
            error = QStringLiteral("another client serves %1").arg(fifo.path);
            return false;
        }
        qInfo().noquote() << "replacing stale FIFO" << fifo.path;
        unlink(path.constData());
    }
    if (mkfifo(path.constData(), 0600) != 0 || lstat(path.constData(), &info) != 0) {
        error = QStringLiteral("cannot create %1: %2").arg(fifo.path, ErrnoText());
        return false;
    }
    fifo.device = info.st_dev;
    fifo.inode = info.st_ino;
    fifo.created = true;
    return true;
}

void CommandFifo::Remove(OwnFifo &fifo)
{
    if (!fifo.created)
        return;
    // Only the FIFO made here: a later client may have replaced it meanwhile.
    const QByteArray path = QFile::encodeName(fifo.path);
    struct stat info {};
    if (lstat(path.constData(), &info) == 0 && info.st_dev == fifo.device && info.st_ino == fifo.inode)
        unlink(path.constData());
    fifo.created = false;
}

void CommandFifo::ReadRequests()
{
    char buffer[kMaxCommandBytes];
    ssize_t count;
    while ((count = read(requestFd, buffer, sizeof buffer)) > 0)
        partial.append(buffer, static_cast<int>(count));

    int start = 0;
    for (int i = 0; i < partial.size(); ++i) {
        if (partial[i] != '\n' && partial[i] != '\0')
            continue;
        const QString command = QString::fromLatin1(partial.mid(start, i - start)).trimmed();
        if (!command.isEmpty())
            queue.push_back(command);
        start = i + 1;
    }
    partial.remove(0, start);
    if (partial.size() > kMaxCommandBytes) {
        qInfo() << "dropped" << partial.size() << "bytes without a command end";
        partial.clear();
    }
    ProcessNext();
}

void CommandFifo::ProcessNext()
{
    if (replyPending || queue.empty())
        return;
    const QString command = queue.front();
    queue.pop_front();
    replyPending = true;
    commands.Handle(command, [this](const QByteArray &reply) {
        SendReply(reply);
        replyPending = false;
        // Later, so that a reply given at once does not recurse through a long queue.
        QTimer::singleShot(0, this, &CommandFifo::ProcessNext);
    });
}

void CommandFifo::SendReply(const QByteArray &reply)
{
    // The program opens the response FIFO before it writes the command; with no reader
    // (it gave up waiting) the reply is dropped rather than waited upon.
    const QByteArray path = QFile::encodeName(response.path);
    const int fd = open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        qInfo().noquote() << "reply dropped, nobody reads it:" << ErrnoText();
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && info.st_uid == geteuid()) {
        const ssize_t written = write(fd, reply.constData(), static_cast<size_t>(reply.size()));
        qInfo().noquote() << "reply" << written << "bytes";
    }
    close(fd);
}
