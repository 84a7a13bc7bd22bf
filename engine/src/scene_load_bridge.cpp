// FIXME: World::scene_load_pending() belongs with the rest of World in core/world.cpp; until it
// is defined there, this weak definition lets the loop ask. A strong definition replaces it.
#include "core/world_impl.h"

namespace engine {

[[gnu::weak]] bool World::scene_load_pending() const {
    return m_impl->pending_scene.has_value();
}

} // namespace engine
