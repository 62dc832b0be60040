#pragma once
// Root passes every file permission check, so a read-only file or folder is no
// fault for a test run as root. While a PermissionChecks lives, the calling thread
// checks permissions as any other user does: CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH leave its effective set (they stay permitted and come back
// when it goes). Capabilities belong to a thread: the code under test must run on
// the one that made it.

class PermissionChecks
{
public:
    PermissionChecks();
    ~PermissionChecks();
    PermissionChecks(const PermissionChecks &) = delete;
    PermissionChecks &operator=(const PermissionChecks &) = delete;

    // False when the checks could not be switched on (the test cannot show the fault then).
    bool Apply() const { return applied; }

private:
    bool applied = false;
    bool dropped = false;
};
