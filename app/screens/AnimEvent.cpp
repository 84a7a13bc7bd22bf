/*
 * Removes the parent of the object carrying the component, with everything below it; on an object
 * without a parent the call does nothing.
 */
#include "screens/AnimEvent.h"

#include <engine/object.h>
#include <engine/registry.h>
#include <engine/world.h>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<AnimEvent>("AnimEvent")
        .handler("DestroyParent", &AnimEvent::DestroyParent);
    return true;
}();
}

void AnimEvent::DestroyParent() {
    if (engine::Object* parent = object().parent())
        engine::destroy(*parent);
}
