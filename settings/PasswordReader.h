#pragma once
// Reads stored passwords through the secret store in a thread of its own: a store
// that is slow, waits for the user to unlock the keyring, or never answers holds
// neither the window nor its start. The answers come back on the thread that made
// the reader, as a call of its callback.

#include "settings/DataProtection.h"
#include "settings/PasswordCodec.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <vector>

class PasswordReader
{
public:
    struct Asked
    {
        QString server;
        QString stored; // the value of the server's "password" key
    };
    struct Answer
    {
        QString server;
        PasswordRead read;
    };
    using Answered = std::function<void(const std::vector<Answer> &)>;

    explicit PasswordReader(Answered answered);
    // Ends a read that still waits for the store; its answer is dropped.
    ~PasswordReader();
    PasswordReader(const PasswordReader &) = delete;
    PasswordReader &operator=(const PasswordReader &) = delete;

    // Reads the values together (see UnprotectPasswords); reads asked for while one
    // runs follow it in turn.
    void Read(const std::vector<Asked> &asked, bool bMayPrompt);

private:
    Answered answered;
    DataProtection::CallStop stop;
    // Lives on this thread: the answers are delivered through its event queue.
    QObject home;
    QThread worker;
    // Lives on the worker thread, where the reads run; deleted there as it ends.
    QObject *away;
};
