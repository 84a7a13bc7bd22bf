/*
 * Keeps callbacks in one process-wide map and asks them afresh at each query for the earliest
 * time.
 */
#include "wake_sources.h"

#include <map>

namespace engine::wake {
namespace {

struct Registry {
    std::map<int, Source> sources;
    int next_id = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

int add(Source source) {
    auto& r = registry();
    // Ids are not reused, so a repeated remove() cannot drop a later source.
    const int id = r.next_id++;
    r.sources.emplace(id, std::move(source));
    return id;
}

void remove(int id) {
    registry().sources.erase(id);
}

std::optional<double> next() {
    std::optional<double> earliest;
    // A source must not remove itself when called here, as that invalidates the loop's iterator.
    for (auto& [id, source] : registry().sources)
        if (auto t = source(); t && (!earliest || *t < *earliest))
            earliest = t;
    return earliest;
}

} // namespace engine::wake
