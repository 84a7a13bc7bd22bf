#pragma once
// What happens when the window's display goes away (the X server ends or its connection
// breaks): Xlib cannot go on and would end the process with exit(), running static destructors
// while the app is in the middle of a frame. The app ends at once instead, with one log line and
// exit status 1; the preferences are already whole on disk, as every change is written at once.

namespace engine::platform {

inline constexpr int display_lost_status = 1;

// Takes over the display-loss handling of the video driver in use (X11); nothing elsewhere.
void watch_display_loss();

} // namespace engine::platform
