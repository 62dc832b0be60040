#include "FakeClient.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

FakeClient::FakeClient(const QString &request, const QString &response, QList<QByteArray> script)
    : requestPath(QFile::encodeName(request))
    , responsePath(QFile::encodeName(response))
    , replies(std::move(script))
{
    if (mkfifo(requestPath.constData(), 0600) != 0 || mkfifo(responsePath.constData(), 0600) != 0)
        return;
    requestFd = open(requestPath.constData(), O_RDONLY | O_NONBLOCK);
    keepOpenFd = open(requestPath.constData(), O_WRONLY | O_NONBLOCK);
    thread = std::thread(&FakeClient::Serve, this);
}

FakeClient::~FakeClient()
{
    stop = true;
    if (thread.joinable())
        thread.join();
    close(requestFd);
    close(keepOpenFd);
    unlink(requestPath.constData());
    unlink(responsePath.constData());
}

QList<QByteArray> FakeClient::Commands() const
{
    std::lock_guard<std::mutex> guard(lock);
    return commands;
}

void FakeClient::Serve()
{
    while (!stop) {
        pollfd watch {requestFd, POLLIN, 0};
        if (poll(&watch, 1, 20) <= 0)
            continue;
        // The channel writes each command in one write, so one read is one command.
        char buffer[4096];
        const ssize_t count = read(requestFd, buffer, sizeof buffer);
        if (count <= 0)
            continue;
        int index;
        {
            std::lock_guard<std::mutex> guard(lock);
            commands << QByteArray(buffer, static_cast<int>(count));
            index = commands.size() - 1;
        }
        if (index < replies.size())
            Answer(replies.at(index));
    }
}

void FakeClient::Answer(const QByteArray &reply)
{
    const int fd = open(responsePath.constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return;
    if (write(fd, reply.constData(), static_cast<size_t>(reply.size())) < 0)
        perror("fake client reply");
    close(fd);
}
