#pragma once
// The automation commands: each input line is one command and gets exactly one JSON reply
// line. Commands that need frames (frames, wait, tap, tap-at, drag, wheel, key) stay pending while the
// engine's loop runs frames and reply from after_frame(); the rest reply at once.
#include "automation/reply_channel.h"
#include "engine/math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Object;
class World;
class UiSystem;
class Prefs;
namespace platform {
class Platform;
}
} // namespace engine

namespace engine::automation {

struct CommandLine;

// What the commands act on; owned by the Engine, outliving the Automation.
struct Host {
    World& world;
    UiSystem& ui;
    platform::Platform& platform;
    Prefs& prefs;
    std::function<std::uint64_t()> frame_count; // frames run since start
    std::function<void()> ensure_drawn;         // draws what changed since the last drawn frame
    std::function<void()> quit;                 // ends the app after the current command
};

class Automation {
  public:
    Automation(Host host, ReplyChannel& replies);
    ~Automation();

    // Runs the command of one input line (blank lines and '#' comments are skipped without a
    // reply). `where` names the line's origin for the log ("run.txt:4"), empty for stdin.
    void start(std::string_view line, std::string_view where = {});
    // A command waits for frames; the loop must run frames and call after_frame().
    bool busy() const { return static_cast<bool>(m_pending); }
    // Lets the pending command look at the frame just run; replies when it is done.
    void after_frame();
    // The app ends while a command waits: it fails with a reply that says so.
    void abandon();

    // Commands that failed so far.
    std::size_t failures() const { return m_failures; }

  private:
    using Reply = nlohmann::ordered_json;
    // A pending command's step after each frame: its reply once done.
    using Step = std::function<std::optional<Reply>()>;

    Reply run(const CommandLine& command);
    Reply frames(const CommandLine& command);
    Reply wait(const CommandLine& command);
    Reply tap(const CommandLine& command);
    Reply tap_at(const CommandLine& command);
    Reply drag(const CommandLine& command);
    Reply wheel(const CommandLine& command);
    Reply press(const CommandLine& command);
    Reply release(const CommandLine& command);
    Reply key(const CommandLine& command);
    Reply screenshot(const CommandLine& command);
    Reply dump(const CommandLine& command);
    Reply access(const CommandLine& command);
    Reply prefs(const CommandLine& command);
    Reply set_pref(const CommandLine& command);
    Reply quit(const CommandLine& command);

    // Presses and releases the pointer at the screen point through the platform's event queue.
    Reply start_tap(Vec2 at, std::string what);
    // The active object at the path the command names; nullptr, with the reason in `error`, when
    // there is none or it is not active.
    Object* active_object(const CommandLine& command, std::string& error) const;
    // Whether the screen point is on the screen; the screen's size as "WxH".
    bool on_screen(Vec2 at) const;
    std::string screen_text() const;
    Reply frame_reply() const;
    void finish(const Reply& reply);

    Host m_host;
    ReplyChannel& m_replies;
    Step m_pending;
    std::optional<Vec2> m_held;  // where `press` holds the pointer down until `release`
    std::string m_line, m_where; // of the command in progress, for the log
    std::size_t m_failures = 0;
};

} // namespace engine::automation
