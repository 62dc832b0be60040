#pragma once
// Texts of an occupied row's countdown bar, in the main window's translation
// context. The row redraw and the countdown tick both write them; the tick
// writes a thousand a second, so the patterns are translated once per set.

#include <QString>

class OccupancyTexts
{
public:
    OccupancyTexts(); // translated into the language in use now

    QString Self() const;                                                  // "Occupied"
    QString Self(const QString &strSeconds) const;                         // "Occupied:%1s"
    QString Other(const QString &strCpuName) const;                        // "%1 Occupied"
    QString Other(const QString &strCpuName, const QString &strSeconds) const; // "%1 Occupied:%2s"

private:
    QString self;
    QString selfSeconds;
    QString other;
    QString otherSeconds;
};
