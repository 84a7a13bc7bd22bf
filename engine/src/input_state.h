#pragma once
// The engine's side of engine/input.h: the input step feeds the keys of each frame.
#include <string_view>

namespace engine::input::detail {

// Forgets the keys of the previous frame (start of the input step).
void begin_frame();
// A key went down in this frame ("escape", "return", ...).
void key_pressed(std::string_view key);

} // namespace engine::input::detail
