#pragma once
// What the emulator hosts: its ports and the virtual servers, read from a JSON file
// (format in tools/emulator/README.md) and from the command line.

#include "tools/emulator/Behaviour.h"
#include "tools/emulator/Ipv4Text.h"
#include "tools/emulator/PrintServerState.h"

#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QVector>

struct ServerConfig
{
    QHostAddress address;
    QHostAddress broadcast; // null: the broadcast address of the interface entry holding `address`
    ServerIdentity identity;
    QHash<QString, QString> accounts; // user name -> password
    QString product;
    BehaviourSetting behaviour;
};

struct EmulatorConfig
{
    quint16 serverPort = 7777;
    quint16 clientPort = 7778;
    quint16 hubPort = 7575;
    QVector<ServerConfig> servers;
};

// A server with derived names and the factory account "admin".
ServerConfig MakeDefaultServer(const QHostAddress &address);

// Fills `config` from a JSON document; returns an error message, empty on success.
QString ReadConfigJson(const QByteArray &json, EmulatorConfig &config);

// "10.0.0.2+3" -> default servers 10.0.0.2, 10.0.0.3, 10.0.0.4; returns an error message, empty on success.
QString AddServerRange(const QString &spec, EmulatorConfig &config);

// Checks what a file and the command line cannot check alone: at least one server, no address twice.
QString ValidateConfig(const EmulatorConfig &config);
