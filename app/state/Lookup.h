#pragma once
#include <map>
#include <optional>
#include <string>

// The `field` of the entry at `index` in a position index of a list (a card's picture, a menu
// tile's caption...); empty when there is no entry there.
template <class Entry>
std::optional<std::string> LookupField(const std::map<int, Entry>& entries, int index,
                                       std::string Entry::*field) {
    const auto it = entries.find(index);
    if (it == entries.end())
        return std::nullopt;
    return it->second.*field;
}
