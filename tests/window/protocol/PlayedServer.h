#pragma once
// A UDP socket playing one print server on its own loopback address: it records
// the window's requests, can answer state queries by itself, and sends replies
// from the server's address to the client port, as a real server does. Every
// wait runs the event loop, so the window keeps working meanwhile, and is bounded.

#include "protocol/EnvelopeCodec.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUdpSocket>

struct PlayedRequest
{
    int action = 0;
    QJsonObject data;
};

class PlayedServer : public QObject
{
public:
    PlayedServer(const QString &strIp, quint16 serverPort, quint16 iClientPort);

    bool IsBound() const { return socket.state() == QAbstractSocket::BoundState; }
    QString Ip() const { return ip; }

    // Answers every state query with `data` sent to the query's "Ip"; an empty object answers nothing.
    void AnswerStateQueries(const QJsonObject &data) { stateAnswer = data; }

    // One reply from this server's address to (strToIp, client port).
    void Send(int iAction, const QJsonObject &data, const QString &strToIp = QStringLiteral("127.0.0.1"));

    int Count(int iAction) const;
    // Waits until `count` requests of the action arrived; false when they did not within timeoutMs.
    bool WaitForCount(int iAction, int count, int timeoutMs = 6000);
    // The latest request of the action (an empty one when none came).
    PlayedRequest Last(int iAction) const;
    void Clear() { requests.clear(); }

private:
    void ReadPending();

    QString ip;
    quint16 clientPort;
    QUdpSocket socket;
    EnvelopeCodec codec;
    QJsonObject stateAnswer;
    QList<PlayedRequest> requests;
};
