#include "sound/BGM.h"

#include <engine/audio.h>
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
    if (_instance) {
        // The copy that a reloaded scene brings never sounds: its source, which wakes after this
        // component, is told not to start, and one already started is stopped.
        if (engine::AudioSource* source = object().get_component<engine::AudioSource>()) {
            source->play_on_awake = false;
            source->stop();
        }
        engine::destroy(object());
    } else
        _instance = engine::Ref<BGM>(this);
    engine::dont_destroy_on_load(object());
}

void BGM::on_destroy() {
    // Forget the registered copy when it goes, so that a later world starts its music afresh.
    if (_instance.get() == this)
        _instance = engine::Ref<BGM>{};
}
