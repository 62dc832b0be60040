#pragma once
// Walking two address-ordered lists side by side: the registry, the bar map, a list of
// holds. Each item of one is found in the other by going on from where the last was found,
// with no search per item.

// Moves `it` on to the first entry whose key (`it->first`) is not before `key`; true when
// that entry has `key` itself.
template <typename Iterator, typename Key>
bool SeekForward(Iterator &it, Iterator end, const Key &key)
{
    while (it != end && it->first < key)
        ++it;
    return it != end && it->first == key;
}
