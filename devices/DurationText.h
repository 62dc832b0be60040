#pragma once
// A count of seconds as a clock reads it: "8:20", "1:40:00".

#include <QString>

QString MinutesSeconds(int seconds);
