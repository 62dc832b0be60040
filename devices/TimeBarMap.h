#pragma once

#include "devices/ElidingStateWidgets.h"

#include <QPointer>
#include <QString>

#include <map>

// The countdown bar of each occupied row, by address. The bars belong to the
// rows' widgets; QPointer turns a bar whose row is gone into null.
using TimeBarMap = std::map<QString, QPointer<ElidingTimeBar>>;
