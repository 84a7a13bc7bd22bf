#include "engine/input.h"

#include "input_state.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::input {
namespace {

// Only the main thread touches it: the input step writes, app code reads during the same frame.
std::vector<std::string>& keys_this_frame() {
    static std::vector<std::string> keys;
    return keys;
}

bool key_down(std::string_view key) {
    const auto& keys = keys_this_frame();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<ObjectHandle>& modals() {
    static std::vector<ObjectHandle> overlays;
    return overlays;
}

bool modal_open() {
    auto& list = modals();
    std::erase_if(list, [](const ObjectHandle& h) { return !h; });
    return !list.empty();
}

} // namespace

bool back_key_down() {
    return key_down("escape") && !modal_open();
}

namespace detail {

void begin_frame() {
    keys_this_frame().clear();
}

void key_pressed(std::string_view key) {
    if (!key_down(key))
        keys_this_frame().emplace_back(key);
}

void add_modal(ObjectHandle overlay) {
    modals().push_back(overlay);
}

bool overlay_back_key_down() {
    return key_down("escape");
}

} // namespace detail

} // namespace engine::input
