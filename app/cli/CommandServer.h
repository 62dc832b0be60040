#pragma once
// The running window's end of the command line: a local server, reachable by this
// user alone, that takes one request line per connection, has the dispatcher carry it
// out and answers with one response line. Connections are served side by side, so a
// command that waits does not hold up the next one.
//
// The socket is never lost for good: a connection that sends no request in time is
// dropped, at most kMaxConnections are open at once (the oldest silent one makes room for a
// new one; with none silent, the new one is told so and closed), and
// when the listening socket goes anyway (Qt closes it, and removes its file, when an
// accept fails, as it does at the process's descriptor limit) it is opened again.

#include "app/cli/CommandDispatcher.h"

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QTimer>

class QLocalSocket;
class ServerBoard;

class CommandServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxConnections = 64;
    // How long a connection may take to send its request line.
    static constexpr int kRequestTimeoutMs = 5000;
    // How often a lost listening socket is looked for and opened again.
    static constexpr int kRelistenCheckMs = 1000;

    CommandServer(ServerBoard &board, const QString &socketPath, QObject *parent = nullptr);
    ~CommandServer() override;

    // Starts listening; a socket file left by a program that is gone is replaced.
    bool Listen();

    // Connections open now (answered ones until they are closed).
    int OpenConnections() const { return openConnections; }

private:
    void Accept();
    void ListenAgainIfLost();
    void ReadRequest(QLocalSocket *socket);
    static void Answer(QLocalSocket *socket, const CommandResponse &response);

    QString path;
    // Before the server: its connections, its children, go first and still update these.
    int openConnections = 0;
    // Open connections that have not sent their request yet, the oldest first.
    QList<QLocalSocket *> silentConnections;
    QLocalServer server;
    CommandDispatcher dispatcher;
    QTimer relistenCheck;
    // Set once Listen() has succeeded: from then on the socket is kept open.
    bool keepListening = false;
};
