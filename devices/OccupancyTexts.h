#pragma once
// Texts of an occupied row's countdown bar. The row redraw and the countdown
// tick both write them, in the main window's translation context.

#include <QString>

QString SelfOccupiedText();                        // "Occupied"
QString SelfOccupiedText(const QString &strSeconds); // "Occupied:%1s"
QString OtherOccupiedText(const QString &strCpuName); // "%1 Occupied"
QString OtherOccupiedText(const QString &strCpuName, const QString &strSeconds); // "%1 Occupied:%2s"
