#pragma once
// Whether the processor of the running system is 64-bit (not that of this build).

bool Is64BitSystem();
