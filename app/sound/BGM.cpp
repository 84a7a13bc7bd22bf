#include "sound/BGM.h"

#include <engine/object.h>
#include <engine/registry.h>
#include <engine/world.h>

engine::Ref<BGM> BGM::_instance;

namespace {
const bool registered = [] {
    engine::Registry::instance().add<BGM>("BGM");
    return true;
}();
}

void BGM::awake() {
    if (_instance)
        engine::destroy(object());
    else
        _instance = engine::Ref<BGM>(this);
    engine::dont_destroy_on_load(object());
}

void BGM::on_destroy() {
    // Forget the registered copy when it goes, so that a later world starts its music afresh.
    if (_instance.get() == this)
        _instance = engine::Ref<BGM>{};
}
