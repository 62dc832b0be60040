#pragma once
// Reading a JSON member as an integer the way the servers' messages are meant:
// anything but a whole number in int range (a string, a fraction, null, missing) is 0.

#include <QJsonValue>

#include <climits>
#include <cmath>

inline int WholeIntOrZero(double d)
{
    if (d != std::floor(d) || d < INT_MIN || d > INT_MAX)
        return 0;
    return int(d);
}

inline int JsonIntegerOrZero(const QJsonValue &value)
{
    return value.isDouble() ? WholeIntOrZero(value.toDouble()) : 0;
}
