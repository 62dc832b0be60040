#pragma once
// The registry of device records keyed by address text.
//
// Records are held by value in a node-based map, so each stays at a fixed
// address from insertion to erasure: table rows and the Add dialog keep
// pointers into it. The registry cannot be copied (a copy would hand out
// pointers into the copy). Keys order by plain code-unit comparison, so
// "10.0.0.10" < "10.0.0.2" < "9.0.0.1".
//
// Every reply looks its record up by address; a hash index beside the map
// finds it without walking the tree's nodes (and their keys) from the root.

#include "core/DeviceInfo.h"

#include <QHash>
#include <QString>

#include <map>

class DeviceRegistry
{
public:
    using Map = std::map<QString, DeviceInfo>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    DeviceRegistry() = default;
    DeviceRegistry(const DeviceRegistry &) = delete;
    DeviceRegistry &operator=(const DeviceRegistry &) = delete;

    DeviceInfo *find(const QString &ip) { return index.value(ip); }
    const DeviceInfo *find(const QString &ip) const { return index.value(ip); }
    bool contains(const QString &ip) const { return index.contains(ip); }
    // The first record whose address is not before ip.
    iterator lowerBound(const QString &ip) { return map.lower_bound(ip); }

    // The record under ip; a default record (saved flag clear) is inserted first when there is none.
    DeviceInfo &getOrInsert(const QString &ip)
    {
        const auto [it, inserted] = map.try_emplace(ip);
        if (inserted)
            index.insert(it->first, &it->second);
        return it->second;
    }

    bool erase(const QString &ip) { return index.remove(ip) != 0 && map.erase(ip) != 0; }
    iterator erase(iterator it)
    {
        index.remove(it->first);
        return map.erase(it);
    }

    iterator begin() { return map.begin(); }
    iterator end() { return map.end(); }
    const_iterator begin() const { return map.begin(); }
    const_iterator end() const { return map.end(); }
    bool empty() const { return map.empty(); }
    std::size_t size() const { return map.size(); }

private:
    Map map;
    QHash<QString, DeviceInfo *> index;
};
