#pragma once
// The running window's end of the command line: a local server, reachable by this
// user alone, that takes one request line per connection, has the dispatcher carry it
// out and answers with one response line. Connections are served side by side, so a
// command that waits does not hold up the next one.

#include "app/cli/CommandDispatcher.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;
class ServerBoard;

class CommandServer : public QObject
{
    Q_OBJECT

public:
    CommandServer(ServerBoard &board, const QString &socketPath, QObject *parent = nullptr);
    ~CommandServer() override;

    // Starts listening; a socket file left by a program that is gone is replaced.
    bool Listen();

private:
    void Accept();
    void ReadRequest(QLocalSocket *socket);
    static void Answer(QLocalSocket *socket, const CommandResponse &response);

    QString path;
    QLocalServer server;
    CommandDispatcher dispatcher;
};
