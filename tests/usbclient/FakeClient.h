#pragma once
// A scripted stand-in for the USB client on the POSIX channel: serves the two FIFOs in a
// thread of its own, records the exact bytes of every command and answers each with the
// next scripted reply. Once the script is used up it reads commands but never answers.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

class FakeClient
{
public:
    FakeClient(const QString &requestPath, const QString &responsePath, QList<QByteArray> replies);
    ~FakeClient();
    FakeClient(const FakeClient &) = delete;
    FakeClient &operator=(const FakeClient &) = delete;

    bool IsServing() const { return requestFd >= 0; }
    QList<QByteArray> Commands() const;

private:
    void Serve();
    void Answer(const QByteArray &reply);

    const QByteArray requestPath;
    const QByteArray responsePath;
    QList<QByteArray> replies;
    int requestFd = -1;
    int keepOpenFd = -1;
    mutable std::mutex lock;
    QList<QByteArray> commands;
    std::atomic<bool> stop {false};
    std::thread thread;
};
