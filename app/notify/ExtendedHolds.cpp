#include "app/notify/ExtendedHolds.h"

#include "core/DeviceInfo.h"

void ExtendedHolds::Extend(const QString &ip, const QString &time)
{
    extended.insert(ip, time);
    requested.remove(ip);
}

void ExtendedHolds::Forget(const QString &ip)
{
    extended.remove(ip);
    requested.remove(ip);
}

ExtendedHolds::Step ExtendedHolds::Next(const QString &ip, int state, QString *time)
{
    if (requested.contains(ip)) {
        // Granted again, or the answer was lost and another computer has it now.
        if (state == OccupiedBySelf)
            requested.remove(ip);
        else if (state == OccupiedByOther) {
            requested.remove(ip);
            return Step::Failed;
        }
        return Step::Nothing;
    }
    const auto found = extended.find(ip);
    if (found == extended.end() || state == OccupiedBySelf)
        return Step::Nothing;
    *time = found.value();
    extended.erase(found);
    // Released (its time ran out here or at the server): free to take again.
    if (state == Offline || state == Free) {
        requested.insert(ip);
        return Step::RequestAgain;
    }
    return Step::Failed;
}

bool ExtendedHolds::RefusedAgain(const QString &ip, bool granted)
{
    return requested.remove(ip) && !granted;
}
