#pragma once
// How much memory a process holds, for tests that check that it stays bounded.

#include <QtGlobal>

// The resident memory of process `pid` in KiB, from /proc; -1 when it cannot be read.
qint64 ResidentKiB(qint64 pid);
