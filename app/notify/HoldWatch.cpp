#include "app/notify/HoldWatch.h"

#include "core/SeekForward.h"

#include <algorithm>

namespace {

bool ByAddress(const std::pair<QString, QString> &a, const std::pair<QString, QString> &b)
{
    return a.first < b.first;
}

} // namespace

std::vector<HoldWatch::Event> HoldWatch::Observe(const std::vector<Hold> &holds)
{
    std::vector<Event> events;
    Named now;
    now.reserve(holds.size());
    for (const Hold &hold : holds) {
        now.emplace_back(hold.ip, hold.name);
        const bool limited = hold.secondsLeft >= 0;
        if (limited && warnSeconds > 0 && hold.secondsLeft <= warnSeconds) {
            if (!warned.contains(hold.ip)) {
                warned.insert(hold.ip);
                events.push_back({Event::EndingSoon, hold.ip, hold.name, hold.secondsLeft, {}});
            }
        } else if (!warned.isEmpty()) {
            // Extended, or not yet near its end: the next approach is told again.
            warned.remove(hold.ip);
        }
    }
    // The window lists its holds in address order already; of one address told twice,
    // the last name counts.
    if (!std::is_sorted(now.begin(), now.end(), ByAddress))
        std::stable_sort(now.begin(), now.end(), ByAddress);
    const auto twice = [](const auto &a, const auto &b) { return a.first == b.first; };
    if (std::adjacent_find(now.begin(), now.end(), twice) != now.end()) {
        std::reverse(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end(), twice), now.end());
        std::reverse(now.begin(), now.end());
    }

    // The holds of the last tick that are gone now, in one walk over both lists.
    auto current = now.cbegin();
    for (const auto &entry : held) {
        if (SeekForward(current, now.cend(), entry.first))
            continue;
        warned.remove(entry.first);
        if (!endIsKnown.contains(entry.first))
            events.push_back({Event::Ended, entry.first, entry.second, 0, {}});
    }
    // A mark outlives no hold: a later hold's end is news again.
    const auto holdsNow = [&now](const QString &ip) {
        return std::binary_search(now.cbegin(), now.cend(), std::make_pair(ip, QString()), ByAddress);
    };
    for (auto it = endIsKnown.begin(); it != endIsKnown.end();)
        it = holdsNow(*it) ? std::next(it) : endIsKnown.erase(it);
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
