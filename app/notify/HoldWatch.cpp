#include "app/notify/HoldWatch.h"

std::vector<HoldWatch::Event> HoldWatch::Observe(const std::vector<Hold> &holds)
{
    std::vector<Event> events;
    std::map<QString, QString> now;
    for (const Hold &hold : holds) {
        now[hold.ip] = hold.name;
        const bool limited = hold.secondsLeft >= 0;
        if (limited && warnSeconds > 0 && hold.secondsLeft <= warnSeconds) {
            if (!warned.contains(hold.ip)) {
                warned.insert(hold.ip);
                events.push_back({Event::EndingSoon, hold.ip, hold.name, hold.secondsLeft, {}});
            }
        } else {
            // Extended, or not yet near its end: the next approach is told again.
            warned.remove(hold.ip);
        }
    }
    for (const auto &entry : held) {
        if (now.count(entry.first))
            continue;
        warned.remove(entry.first);
        if (!endIsKnown.contains(entry.first))
            events.push_back({Event::Ended, entry.first, entry.second, 0, {}});
    }
    // A mark outlives no hold: a later hold's end is news again.
    for (auto it = endIsKnown.begin(); it != endIsKnown.end();)
        it = now.count(*it) ? std::next(it) : endIsKnown.erase(it);
    held = std::move(now);
    return events;
}

void HoldWatch::ReleasedByUser(const QString &ip)
{
    endIsKnown.insert(ip);
}

HoldWatch::Event HoldWatch::ForcedOff(const QString &ip, const QString &name, const QString &byName)
{
    endIsKnown.insert(ip);
    return {Event::ForcedOff, ip, name, 0, byName};
}
