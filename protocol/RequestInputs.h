#pragma once
// Everything a request is built from. The builder reads nothing else, and a request encoded
// once is sent again only while its inputs compare equal, so a field added here reaches both
// the payload and the reuse rule at once.

#include "core/DeviceInfo.h"

#include <QString>

#include <tuple>

struct RequestInputs
{
    QString ip;
    QString userName;
    QString password;
    QString time;
    QString localIp;
    QString cpuName;

    static RequestInputs Of(const DeviceInfo &info, const QString &strLocalIp, const QString &strCpuName)
    {
        return {info.ip, info.userName, info.password, info.time, strLocalIp, strCpuName};
    }

    // Every member, in one list: the comparison and the tests walk it.
    auto Fields() const { return std::tie(ip, userName, password, time, localIp, cpuName); }
    auto Fields() { return std::tie(ip, userName, password, time, localIp, cpuName); }

    bool operator==(const RequestInputs &other) const { return Fields() == other.Fields(); }
    bool operator!=(const RequestInputs &other) const { return !(*this == other); }
};

// A member left out of Fields() would be built into a request but not compared; the sizes
// part as soon as one is.
static_assert(sizeof(RequestInputs) == std::tuple_size<decltype(RequestInputs().Fields())>::value * sizeof(QString),
              "every member of RequestInputs must be listed in Fields()");
