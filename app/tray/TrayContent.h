#pragma once
// What the notification-area icon shows: whether this computer holds a printer, and
// each held one with its time left.

#include "app/notify/HoldWatch.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TrayContent
{
    bool holding = false;
    QString toolTip;
    QStringList heldLines; // one per held printer, for the icon's menu
};

TrayContent TrayContentFor(const std::vector<HoldWatch::Hold> &holds);
