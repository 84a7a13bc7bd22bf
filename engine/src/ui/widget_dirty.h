#pragma once
// Widgets mark their world dirty when their look changes, so the next frame is drawn.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine::ui_detail {

inline void mark_dirty(const Component& component) {
    // A component not yet attached to an object has nothing on screen to change.
    if (Object* o = component.handle().get())
        o->world().mark_dirty();
}

} // namespace engine::ui_detail
