// The processor check that picks the client build.
#include "CaseRunner.h"
#include "LayerCases.h"

#include "usbclient/SystemArch.h"

void AddSystemArchCases(CaseRunner &runner)
{
    // This program is a 64-bit build, and a 64-bit program runs only on a 64-bit system.
    static_assert(sizeof(void *) == 8, "the Windows layer test is a 64-bit build");
    runner.Add("processor: the system running this 64-bit program counts as 64-bit", [] {
        WCHECK(Is64BitSystem());
    });
}
