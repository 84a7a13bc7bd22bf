#pragma once
#include "engine/handle.h"

#include <functional>

namespace engine::input {

// Whether the back key (Escape, Backspace or Alt+Left) went down in the current frame. Only what
// closes reads it: a panel of the app, and the engine's own overlays (the share sheet, the
// grown-ups' question, a full-screen ad), which take it while they are open. A screen leaves it
// alone: its Back is a button.
bool back_key_down();

// A panel of the app over its screen (a prompt, a menu, a result panel) while its object lives:
// the screen under it then does not see its number keys. Gone objects drop out by themselves.
void add_panel(ObjectHandle panel);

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
