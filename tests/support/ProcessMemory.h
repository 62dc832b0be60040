#pragma once
// How much memory a process holds, for tests that check that it stays bounded.

#include <QtGlobal>

// The resident memory of process `pid` in KiB, from /proc; -1 when it cannot be read.
qint64 ResidentKiB(qint64 pid);

// AddressSanitizer keeps freed memory in quarantine and adds memory of its own, so in a
// sanitizer build resident figures do not tell whether a process stays bounded.
#ifdef ZARN_SANITIZED_BUILD
constexpr bool kResidentMemoryMeaningful = false;
#else
constexpr bool kResidentMemoryMeaningful = true;
#endif
