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

} // namespace

bool back_key_down() {
    return key_down("escape");
}

namespace detail {

void begin_frame() {
    keys_this_frame().clear();
}

void key_pressed(std::string_view key) {
    if (!key_down(key))
        keys_this_frame().emplace_back(key);
}

} // namespace detail

} // namespace engine::input
