#pragma once
// The engine's side of engine/input.h: the input step feeds the keys of each frame.
#include "engine/handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::input::detail {

// Forgets the keys of the previous frame (start of the input step).
void begin_frame();
// A key went down in this frame ("escape", "return", ...).
void key_pressed(std::string_view key);

// The keys that went down in this frame, in order, and whether `key` is among them.
const std::vector<std::string>& keys_down();
bool key_down(std::string_view key);
// The UI pressed the object keyboard focus rests on with `key` (Return, Space): a control that
// also answers the key itself leaves it then. key_free() is key_down() and not taken so.
void key_taken(std::string_view key);
bool key_free(std::string_view key);

// A full-screen engine overlay (the share sheet, a full-screen ad) takes the back key while its
// object lives: app code then sees no back key, so Escape never reaches a panel under it. The
// overlay reads the key with overlay_back_key_down(). Gone objects drop out by themselves.
void add_modal(ObjectHandle overlay);
bool overlay_back_key_down();

// Where keyboard focus is kept now: the object of the panel or overlay opened last that is still
// open (alive and active), or none (the whole screen).
ObjectHandle focus_scope();

// Tells the app's listener (on_focus_shown) that the focus ring came to rest on the object.
void focus_shown(Object& object);

} // namespace engine::input::detail
