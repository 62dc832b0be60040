#include "app/notify/ExtendedHolds.h"

#include "core/DeviceInfo.h"

void ExtendedHolds::Extend(const QString &ip)
{
    ended.insert(ip, false);
}

void ExtendedHolds::Forget(const QString &ip)
{
    ended.remove(ip);
}

ExtendedHolds::Step ExtendedHolds::Next(const QString &ip, int state)
{
    const auto found = ended.find(ip);
    if (found == ended.end())
        return Step::Nothing;
    switch (state) {
    case Free:
        // The server's clock ended the hold: it is being requested again.
        found.value() = true;
        return Step::Nothing;
    case OccupiedBySelf:
        if (!found.value())
            return Step::Nothing;
        ended.erase(found);
        return Step::TakenAgain;
    case OccupiedByOther:
        ended.erase(found);
        return Step::Failed;
    default:
        // Offline or refused for a moment: the next answer decides.
        return Step::Nothing;
    }
}

bool ExtendedHolds::RefusedAgain(const QString &ip, bool granted)
{
    const auto found = ended.constFind(ip);
    if (granted || found == ended.cend() || !found.value())
        return false;
    ended.remove(ip);
    return true;
}
