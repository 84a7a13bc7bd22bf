#pragma once
// The page around the app in the browser build: its frame clock, its storage, its links, its
// clipboard and share sheet, and the JavaScript functions it offers (window.flashcards).
// Outside a browser every function here is inert (false, or nothing done), so callers need no
// conditions of their own.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform::page {

// Whether this build runs in a browser page.
constexpr bool in_browser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

// The frame loop: `frame` is called on the browser's animation frames from now on (the call
// returns at once; the page keeps the program alive after main() returns). The callable is
// kept for the page's lifetime.
void run_frames(std::function<void()> frame);
// Stops calling the frame function until wake() is called or `after` seconds have passed,
// whichever comes first (no `after`: only wake() resumes it). An idle page draws nothing.
void sleep_frames(std::optional<double> after);
// Resumes the frame calls at the next animation frame (safe to call when they run).
void wake();

// The persistent data folder (filled from the browser's IndexedDB before main() runs, or empty
// when the browser gives the page no storage).
std::filesystem::path data_folder();
// Writes what changed in the data folder through to the browser's storage. The write finishes
// later; a failure is logged once, the files stay in memory and the write is tried again.
void sync_data();

// Whether the browser asks pages for less motion (prefers-reduced-motion: reduce).
bool prefers_reduced_motion();

// Whether the canvas keeps its last frame after the page has shown it (its context preserves
// the drawing buffer), so the screen can be read back at any time. Asked once the renderer has
// made its context.
bool drawing_buffer_kept();

// Opens the link in a new tab. False when the page refused it (a blocked pop-up).
bool open_link(const std::string& url);
// Puts the text on the system clipboard through the Clipboard API. The write finishes later:
// `done` then runs once with whether the browser took it (a refusal is also logged). False,
// without calling it, when the browser has no clipboard for the page.
bool write_clipboard(const std::string& text, std::function<void(bool copied)> done);
// Offers the file to the user as a download with its own name.
bool download_file(const std::filesystem::path& file);
// Hands the files, subject and text to the browser's share sheet (Web Share) when the browser
// can share such files. `on_failure` runs later when the sheet could not open (not when the
// user cancelled it). False, without calling it, when the browser cannot share them at all.
bool share_files(const std::vector<std::filesystem::path>& files, const std::string& subject,
                 const std::string& text, std::function<void()> on_failure);

// Suspends the browser's sound output while `audible` is false and resumes it when it is true
// (also after the browser has resumed it on the user's first tap while nothing is heard), so a
// silent page does no sound work.
void set_sound_output(bool audible);

// Tells the page the first frame was drawn (it hides the loading screen and notes the time).
void first_frame_drawn();
// Tells the page the app could not start, with why (its loading screen says so).
void start_failed(const std::string& why);

// Automation from the page's scripts: window.flashcards.command(line) hands `line` to the
// listener (set once); send_reply() resolves the oldest command's promise with the line.
void set_command_listener(std::function<void(std::string)> listener);
void send_reply(const std::string& line);

// The screen for the page's screen-reader mirror: show_access_tree() hands the page the tree's
// compact list when it changed; an activation of a mirror element (flashcards_access_activate)
// hands the object's path to the listener (set once).
void show_access_tree(const std::string& compact);
void on_access_activate(std::function<void(const std::string&)> listener);

} // namespace engine::platform::page
