/*
 * Takes the two file-permission override capabilities out of the calling thread's effective set
 * and puts them back on destruction. The constructor records whether it changed anything, and the
 * destructor acts only on that.
 */
#include "tests/support/PermissionChecks.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Bits 1 and 2, so the mask is 6; both lie in the first 32-bit word, data[0].
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool Capabilities(__user_cap_data_struct (&data)[2])
{
    // Version 3 needs two data elements; pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionChecks::PermissionChecks()
{
    __user_cap_data_struct data[2] = {};
    if (!Capabilities(data))
        return;
    // Already without overrides: the checks apply, but dropped stays false so that the destructor
    // adds nothing.
    if (!(data[0].effective & kOverrides)) {
        applied = true;
        return;
    }
    data[0].effective &= ~kOverrides;
    dropped = SetCapabilities(data);
    applied = dropped;
}

PermissionChecks::~PermissionChecks()
{
    if (!dropped)
        return;
    __user_cap_data_struct data[2] = {};
    if (Capabilities(data)) {
        // The effective set may not exceed the permitted one, hence the mask.
        data[0].effective |= data[0].permitted & kOverrides;
        SetCapabilities(data);
    }
}
