#pragma once
#include "engine/handle.h"

namespace engine::input {

// Whether the back key (Escape, Backspace or Alt+Left) went down in the current frame. A
// full-screen overlay of the engine (the share sheet, a full-screen ad) takes it while it is open.
bool back_key_down();

// A panel of the app over its screen (a prompt, a menu, a result panel) while its object lives:
// the screen under it then sees neither its back key nor its number keys. Gone objects drop out
// by themselves.
void add_panel(ObjectHandle panel);

// The back key for the screen itself: down in this frame with no panel and no overlay open.
bool screen_back_key_down();

// The number key 1-9 (top row or keypad) that went down in this frame, 0 for none; none while a
// panel or an overlay is open.
int number_key_down();

} // namespace engine::input
