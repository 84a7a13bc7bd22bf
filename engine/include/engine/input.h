#pragma once
#include "engine/handle.h"

#include <functional>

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

// Called with the object keyboard focus is shown on, each time the focus ring comes to rest on
// another object or shows again after a tap: a key moved or showed it, or a panel or overlay that
// opened or closed while keys were in use took it or gave it back. Not for a tap or a click (they
// hide the ring), nor for Return or Space pressing the object the ring already rests on. The call is guarded
// like a button's handler and runs in the engine's input or UI step; the object is transient (do not keep the
// reference, keep its handle). One listener at a time: a new one replaces the last, an empty one removes it.
void on_focus_shown(std::function<void(Object&)> listener);

} // namespace engine::input
