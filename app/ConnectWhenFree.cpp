/*
 * Keeps a waited-for address in one of two sets, armed or requested, and moves it between them as
 * states arrive.
 */
#include "app/ConnectWhenFree.h"

#include "core/DeviceInfo.h"

void ConnectWhenFree::Arm(const QString &ip)
{
    // No address is in both sets; arming again forgets a request under way, so the next Free state
    // asks anew.
    requested.remove(ip);
    armed.insert(ip);
}

void ConnectWhenFree::Cancel(const QString &ip)
{
    armed.remove(ip);
    requested.remove(ip);
}

void ConnectWhenFree::CancelAll()
{
    armed.clear();
    requested.clear();
}

bool ConnectWhenFree::IsOn(const QString &ip) const
{
    return armed.contains(ip) || requested.contains(ip);
}

ConnectWhenFree::Step ConnectWhenFree::Next(const QString &ip, int state)
{
    if (armed.contains(ip)) {
        if (state != Free)
            return Step::Nothing;
        armed.remove(ip);
        requested.insert(ip);
        return Step::Request;
    }
    if (!requested.contains(ip))
        return Step::Nothing;
    if (state == OccupiedBySelf) {
        requested.remove(ip);
        return Step::Granted;
    }
    // Armed again, so the next Free state yields another Request.
    if (state == OccupiedByOther) {
        requested.remove(ip);
        armed.insert(ip);
        return Step::LostRace;
    }
    // Free still, or silent: the request is on its way.
    return Step::Nothing;
}
