/*
 * Runs text commands one at a time against the running app and answers them with JSON replies.
 * start() parses a line and calls its handler through run(). A handler that can answer at once
 * returns its reply; one that needs frames to pass injects input or notes an end time, stores a
 * callback in m_pending and returns an empty reply. after_frame() calls that callback frame after
 * frame until it gives a reply, which finish() writes. m_pending, m_line and m_where hold a single
 * command, so the next start() must wait until the last reply is out; m_held alone is meant to
 * outlive its command, from press to release.
 */
#include "automation/automation.h"

#include "access/access_tree.h"
#include "automation/command_line.h"
#include "automation/dump.h"
#include "core/world_impl.h"
#include "engine/capture.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "platform/platform.h"
#include "ui/ui_system.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <sstream>

namespace engine::automation {
namespace {

using Reply = nlohmann::ordered_json;

// Bounds that only a typing mistake exceeds; they keep one command from running for ever.
constexpr long long max_frames = 10'000'000;
constexpr double max_seconds = 24.0 * 3600.0;
// Used when drag is given four numbers and no duration; like the other durations here it is app
// time, not clock time.
constexpr double default_drag_seconds = 0.3;
// App time is summed from frame steps; a wait counts as done within this much of its end.
constexpr double time_epsilon = 1e-6;

// The names key accepts, put into the event exactly as spelled here. The error text in key() lists
// them a second time by hand, so a name added here has to be added there too.
constexpr std::array key_names{"escape", "backspace", "alt+left",  "return", "space", "left", "right", "up",
                               "down",   "tab",       "shift+tab", "0",      "1",     "2",    "3",     "4",
                               "5",      "6",         "7",         "8",      "9",     "kp0",  "kp1",   "kp2",
                               "kp3",    "kp4",       "kp5",       "kp6",    "kp7",   "kp8",  "kp9"};

// The start of a successful reply. Handlers add their own fields to it, and ordered_json keeps
// them in the order added, so "ok" stays first in the output.
Reply ok() {
    Reply r;
    r["ok"] = true;
    return r;
}

// A failed reply. finish() tells it from a success by its "ok" alone, so a handler reports failure
// just by returning this, without counting or logging anything itself.
Reply fail(std::string error) {
    Reply r;
    r["ok"] = false;
    r["error"] = std::move(error);
    return r;
}

// A stream prints six significant digits by default, so x = 1234.5678 reads 1234.57 in a message.
std::string point_text(Vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// Fills in only the type and the position; wheel() adds the steps to the event itself.
platform::Event pointer(platform::Event::Type type, Vec2 at) {
    platform::Event e;
    e.type = type;
    e.x = at.x;
    e.y = at.y;
    return e;
}

// A command whose input may ask for another scene (a tap, a release, a key) replies once that
// scene is in place: a load asked for in a frame runs in the next one, so the first frame after
// which one is pending holds the reply back for one frame more.
class SceneLoadWait {
  public:
    // Asked once per frame by a pending callback. It answers true at most once: the first time a
    // load is seen pending. The next call returns false even if a load is pending again, so a
    // scene that keeps loading others cannot hold a reply back for ever.
    bool holds(World& world) {
        if (m_waited || !world.impl().scene_load_pending())
            return false;
        m_waited = true;
        return true;
    }

  private:
    // Belongs to one command: each callback keeps its own SceneLoadWait, which is why those
    // lambdas are mutable.
    bool m_waited = false;
};

// For "wait x" this gives: wait: expected 'wait SECONDS', got 'wait x'. The space is added only
// when something follows the name, so a bare "wait" is quoted without one at its end.
std::string usage_error(const CommandLine& command, std::string_view form) {
    return command.name + ": expected '" + std::string(form) + "', got '" + command.name +
           (command.rest.empty() ? "" : " " + command.rest) + "'";
}

} // namespace

Automation::Automation(Host host, ReplyChannel& replies)
    : m_host(std::move(host))
    , m_replies(replies) {}

// Writes no reply: a command still pending gets its answer from abandon(), which has to be called
// before this.
Automation::~Automation() = default;

void Automation::start(std::string_view line, std::string_view where) {
    const auto command = parse_command_line(line);
    if (!command) {
        // A blank or comment line does nothing, and is answered like every other line, so a
        // client that waits for one reply per line is never left waiting.
        m_replies.write(ok());
        return;
    }
    // Stored before the handler runs, because finish() quotes both in the log, perhaps many frames
    // later when the caller's text may be gone.
    m_line = std::string(line);
    m_where = std::string(where);
    Reply reply;
    try {
        reply = run(*command);
    } catch (const std::exception& e) {
        // Whatever a command runs into is that command's failure, never the app's end.
        m_pending = nullptr;
        reply = fail(command->name + ": " + e.what());
    }
    // With a callback stored, the reply here is the handler's empty one and must not be written;
    // the real one comes from after_frame(). A handler that threw has had its callback cleared
    // above, so its failure is written now.
    if (!m_pending)
        finish(reply);
}

// Moves the pending command on by one frame. Callbacks count their frames by these calls, so it
// has to be called exactly once per frame.
void Automation::after_frame() {
    if (!m_pending)
        return;
    std::optional<Reply> reply;
    try {
        reply = m_pending();
    } catch (const std::exception& e) {
        reply = fail(e.what());
    }
    // An empty optional means "ask again next frame". A callback that threw has a failure in place
    // of a reply, so it ends here too and is not called again.
    if (reply) {
        m_pending = nullptr;
        finish(*reply);
    }
}

// Gives a command that will see no more frames its one reply, as a failure that is counted and
// logged like the others. Does nothing when no command is waiting.
void Automation::abandon() {
    if (!m_pending)
        return;
    m_pending = nullptr;
    finish(fail("the app ended before the command finished"));
}

// Ends a command: counts and logs a failure, then writes the reply. A reply object without "ok"
// counts as failed.
void Automation::finish(const Reply& reply) {
    if (!reply.value("ok", false)) {
        ++m_failures;
        log::write("automation: " + (m_where.empty() ? std::string() : m_where + ": ") + "'" + m_line +
                   "' failed: " + reply.value("error", std::string("?")));
    }
    m_replies.write(reply);
}

Automation::Reply Automation::run(const CommandLine& command) {
    using Handler = Reply (Automation::*)(const CommandLine&);
    // Built on the first command and shared after that. A new command needs its entry here and its
    // name in the error text below, which is written by hand.
    static const std::map<std::string, Handler, std::less<>> commands{
        {"frames", &Automation::frames},   {"wait", &Automation::wait},
        {"tap", &Automation::tap},         {"tap-at", &Automation::tap_at},
        {"drag", &Automation::drag},       {"wheel", &Automation::wheel},
        {"key", &Automation::key},         {"press", &Automation::press},
        {"release", &Automation::release}, {"screenshot", &Automation::screenshot},
        {"dump", &Automation::dump},       {"access", &Automation::access},
        {"prefs", &Automation::prefs},     {"set-pref", &Automation::set_pref},
        {"quit", &Automation::quit},
    };
    const auto found = commands.find(command.name);
    if (found == commands.end())
        return fail(
            "unknown command '" + command.name +
            "' (commands: frames, wait, tap, tap-at, drag, wheel, press, release, key, screenshot, dump, "
            "access, prefs, set-pref, quit)");
    return (this->*found->second)(command);
}

// The reply of commands that tell where the app now stands. Time is rounded to a microsecond to
// hide the residue of summed frame steps: 0.30000000000000004 becomes 300000 after scaling and
// rounding, and is given as 0.3.
Automation::Reply Automation::frame_reply() const {
    Reply r = ok();
    r["frame"] = m_host.frame_count();
    r["time"] = std::round(m_host.world.time() * 1e6) / 1e6;
    return r;
}

Automation::Reply Automation::frames(const CommandLine& command) {
    long long n = 0;
    if (command.args.size() != 1 || !parse_int(command.args[0], n))
        return fail(usage_error(command, "frames N"));
    if (n < 0 || n > max_frames)
        return fail("frames: N must be 0 to " + std::to_string(max_frames) + ", got " + command.args[0]);
    // No frame has to pass, so the reply goes out at once. The callback below could not do this:
    // it runs after a frame at the earliest.
    if (n == 0)
        return frame_reply();
    // Counts down once per frame, and the reply comes with the Nth: for N = 3, left goes 2, 1, 0,
    // and the third call answers.
    m_pending = [this, left = n]() mutable -> std::optional<Reply> {
        if (--left > 0)
            return std::nullopt;
        return frame_reply();
    };
    return {};
}

Automation::Reply Automation::wait(const CommandLine& command) {
    double seconds = 0;
    if (command.args.size() != 1 || !parse_number(command.args[0], seconds))
        return fail(usage_error(command, "wait SECONDS"));
    if (seconds < 0 || seconds > max_seconds)
        return fail("wait: SECONDS must be 0 to " + std::to_string(static_cast<long long>(max_seconds)) +
                    ", got " + command.args[0]);
    const double until = m_host.world.time() + seconds;
    if (seconds == 0)
        return frame_reply();
    // Without the tolerance a wait could take a frame too many: ten steps of 0.1 add up to
    // 0.9999999999999999, short of 1.0, but past 1.0 - 0.000001, so the tenth frame ends a wait of
    // one second.
    m_pending = [this, until]() -> std::optional<Reply> {
        if (m_host.world.time() < until - time_epsilon)
            return std::nullopt;
        return frame_reply();
    };
    return {};
}

Automation::Reply Automation::tap(const CommandLine& command) {
    if (command.rest.empty())
        return fail(usage_error(command, "tap PATH"));
    std::string error;
    Object* object = active_object(command, error);
    if (!object)
        return fail(error);
    // The point is fixed now, for press and release both; an object that moves in between is not
    // followed.
    const Vec2 at = m_host.ui.tap_point(*object);
    return start_tap(at, "'" + command.rest + "'");
}

Automation::Reply Automation::tap_at(const CommandLine& command) {
    double x = 0, y = 0;
    if (command.args.size() != 2 || !parse_number(command.args[0], x) || !parse_number(command.args[1], y))
        return fail(usage_error(command, "tap-at X Y"));
    // No object was named, so the empty text leaves the "at" and "the centre of" parts out of the
    // error messages.
    return start_tap({static_cast<float>(x), static_cast<float>(y)}, "");
}

// Finds the object that tap and press act on. On null, `error` holds the whole message, command
// name included; otherwise it is left untouched.
Object* Automation::active_object(const CommandLine& command, std::string& error) const {
    Object* object = m_host.world.find_path(command.rest);
    if (!object) {
        error = command.name + ": no object at path '" + command.rest + "'";
        return nullptr;
    }
    if (!object->active_in_hierarchy()) {
        error = command.name + ": the object at '" + command.rest + "' is not active";
        return nullptr;
    }
    return object;
}

// The far edges are outside: on a screen 800 wide, x = 799.5 is on it and x = 800 is not.
bool Automation::on_screen(Vec2 at) const {
    const float w = static_cast<float>(m_host.platform.width());
    const float h = static_cast<float>(m_host.platform.height());
    return at.x >= 0 && at.y >= 0 && at.x < w && at.y < h;
}

std::string Automation::screen_text() const {
    return std::to_string(m_host.platform.width()) + "x" + std::to_string(m_host.platform.height());
}

Automation::Reply Automation::start_tap(Vec2 at, std::string what) {
    if (!on_screen(at))
        return fail("tap: " + (what.empty() ? std::string() : what + " at ") + point_text(at) +
                    " is off the " + screen_text() + " screen");
    // The press goes in this frame and the release in the next, as a finger's would.
    struct State {
        // A tap is recognised by the ui's count rising above this value, not by its path, since
        // the same object may have been tapped before.
        std::uint64_t taps_before = 0;
        int frames = 0;
        // Kept from the frame that saw the tap, so the reply names the same object even when it is
        // held back a frame for a new scene.
        std::optional<std::string> taken_by;
        SceneLoadWait scene_load;
    };
    m_host.platform.inject(pointer(platform::Event::Type::PointerDown, at));
    State state;
    state.taps_before = m_host.ui.tap_count();
    m_pending = [this, at, what = std::move(what), s = std::move(state)]() mutable -> std::optional<Reply> {
        ++s.frames;
        // The first call comes after the frame with the press, so the release goes in for the
        // second. The count is then looked at after the second frame and, if it has not risen,
        // once more after the third before the tap is given up.
        if (s.frames == 1) {
            m_host.platform.inject(pointer(platform::Event::Type::PointerUp, at));
            return std::nullopt;
        }
        if (!s.taken_by) {
            if (m_host.ui.tap_count() > s.taps_before)
                s.taken_by = m_host.ui.last_tapped_path();
            else if (s.frames >= 3)
                return fail("tap: nothing took the tap at " + point_text(at) +
                            (what.empty() ? "" : " (the centre of " + what + ")"));
            else
                return std::nullopt;
        }
        if (s.scene_load.holds(m_host.world))
            return std::nullopt;
        Reply r = ok();
        // The object that really took the tap, which need not be the one asked for: another may
        // lie over that point. The command succeeds either way.
        r["tapped"] = *s.taken_by;
        return r;
    };
    return {};
}

Automation::Reply Automation::wheel(const CommandLine& command) {
    std::array<double, 3> v{};
    bool good = command.args.size() == 3;
    for (std::size_t i = 0; good && i < v.size(); ++i)
        good = parse_number(command.args[i], v[i]);
    if (!good)
        return fail(usage_error(command, "wheel X Y STEPS"));
    const Vec2 at{static_cast<float>(v[0]), static_cast<float>(v[1])};
    if (!on_screen(at))
        return fail("wheel: " + point_text(at) + " is off the " + screen_text() + " screen");
    platform::Event event = pointer(platform::Event::Type::Wheel, at);
    event.wheel = static_cast<float>(v[2]);
    m_host.platform.inject(event);
    // Replies after one frame, so that the app has had a frame with the event before the client
    // sends its next command.
    m_pending = [this]() -> std::optional<Reply> { return frame_reply(); };
    return {};
}

Automation::Reply Automation::press(const CommandLine& command) {
    if (command.rest.empty())
        return fail(usage_error(command, "press PATH"));
    // Checked before anything is injected: a second press would overwrite the point that release
    // needs.
    if (m_held)
        return fail("press: the pointer is already held down (release it first)");
    std::string error;
    Object* object = active_object(command, error);
    if (!object)
        return fail(error);
    const Vec2 at = m_host.ui.tap_point(*object);
    if (!on_screen(at))
        return fail("press: '" + command.rest + "' at " + point_text(at) + " is off the " + screen_text() +
                    " screen");
    // The press goes in this frame and stays down, as a finger held on the screen.
    m_held = at;
    m_host.platform.inject(pointer(platform::Event::Type::PointerDown, at));
    m_pending = [this]() -> std::optional<Reply> { return frame_reply(); };
    return {};
}

Automation::Reply Automation::release(const CommandLine& command) {
    if (!command.args.empty())
        return fail(usage_error(command, "release"));
    if (!m_held)
        return fail("release: the pointer is not held down (press first)");
    const Vec2 at = *m_held;
    // Cleared along with the injected release, so a new press is allowed whatever this one leads
    // to.
    m_held.reset();
    m_host.platform.inject(pointer(platform::Event::Type::PointerUp, at));
    const std::uint64_t taps_before = m_host.ui.tap_count();
    m_pending = [this, taps_before, scene_load = SceneLoadWait()]() mutable -> std::optional<Reply> {
        if (scene_load.holds(m_host.world))
            return std::nullopt;
        // "tapped" is present only when the release completed a tap. Its absence is no failure
        // here, unlike in tap: a hold may well end without one.
        Reply r = frame_reply();
        if (m_host.ui.tap_count() > taps_before)
            r["tapped"] = m_host.ui.last_tapped_path();
        return r;
    };
    return {};
}

Automation::Reply Automation::drag(const CommandLine& command) {
    // The fifth value starts as the default and is overwritten only when a fifth argument is
    // there.
    std::array<double, 5> v{0, 0, 0, 0, default_drag_seconds};
    const auto& a = command.args;
    bool good = a.size() == 4 || a.size() == 5;
    for (std::size_t i = 0; good && i < a.size(); ++i)
        good = parse_number(a[i], v[i]);
    if (!good)
        return fail(usage_error(command, "drag X1 Y1 X2 Y2 [SECONDS]"));
    if (v[4] < 0 || v[4] > max_seconds)
        return fail("drag: SECONDS must be 0 to " + std::to_string(static_cast<long long>(max_seconds)) +
                    ", got " + a[4]);
    const Vec2 from{static_cast<float>(v[0]), static_cast<float>(v[1])};
    const Vec2 to{static_cast<float>(v[2]), static_cast<float>(v[3])};
    for (const Vec2 at : {from, to})
        if (!on_screen(at))
            return fail("drag: " + point_text(at) + " is off the " + screen_text() + " screen");
    const double seconds = v[4];
    const double started = m_host.world.time();
    m_host.platform.inject(pointer(platform::Event::Type::PointerDown, from));
    // Moves the pointer along the line by app time, then lets go. With 0.3 seconds and frames of
    // 0.1, the moves go to one third and two thirds of the way, the third call moves to the end
    // and releases, and the fourth replies, once a frame has run with the release in it.
    m_pending = [this, from, to, seconds, started, released = false]() mutable -> std::optional<Reply> {
        if (released)
            return ok();
        // A drag of 0 seconds counts as complete at once, which also avoids dividing by zero. The
        // tolerance below is therefore a share of the drag's length, not seconds as in wait.
        const double progress = seconds > 0 ? (m_host.world.time() - started) / seconds : 1.0;
        if (progress < 1.0 - time_epsilon) {
            const float t = static_cast<float>(progress);
            m_host.platform.inject(pointer(platform::Event::Type::PointerMove, from + (to - from) * t));
            return std::nullopt;
        }
        // The end point is sent exactly: a long frame can carry progress well past 1, and the
        // pointer must not overshoot or stop short.
        m_host.platform.inject(pointer(platform::Event::Type::PointerMove, to));
        m_host.platform.inject(pointer(platform::Event::Type::PointerUp, to));
        released = true;
        return std::nullopt;
    };
    return {};
}

Automation::Reply Automation::key(const CommandLine& command) {
    if (command.args.size() != 1)
        return fail(usage_error(command, "key NAME"));
    const std::string& name = command.args[0];
    // An unknown name is refused here, since an event carrying a misspelt key would otherwise be
    // answered with success.
    if (std::find(key_names.begin(), key_names.end(), name) == key_names.end())
        return fail("key: unknown key '" + name +
                    "' (keys: escape, backspace, alt+left, return, space, left, right, up, down, tab, "
                    "shift+tab, 0-9, kp0-kp9)");
    platform::Event e;
    e.type = platform::Event::Type::Key;
    e.key = name;
    m_host.platform.inject(e);
    m_pending = [this, scene_load = SceneLoadWait()]() mutable -> std::optional<Reply> {
        if (scene_load.holds(m_host.world))
            return std::nullopt;
        return ok();
    };
    return {};
}

Automation::Reply Automation::screenshot(const CommandLine& command) {
    if (command.rest.empty())
        return fail(usage_error(command, "screenshot FILE"));
    // Must come before the pixels are read; the command takes no frame of its own to have the
    // screen drawn.
    m_host.ensure_drawn();
    const int w = m_host.platform.width(), h = m_host.platform.height();
    Texture2D texture(w, h);
    std::vector<std::uint8_t> pixels;
    if (!m_host.platform.read_pixels_rgb24(0, 0, w, h, pixels) || pixels.size() != texture.pixels().size())
        return fail("screenshot: cannot read the screen's pixels");
    // The sizes were compared above, so the buffer swapped in still fits the texture's width and
    // height.
    texture.pixels() = std::move(pixels);
    try {
        files::write_all_bytes(command.rest, texture.encode_to_png());
    } catch (const Error& e) {
        return fail(std::string("screenshot: ") + e.what());
    }
    Reply r = ok();
    r["file"] = command.rest;
    r["width"] = w;
    r["height"] = h;
    return r;
}

Automation::Reply Automation::dump(const CommandLine& command) {
    if (!command.args.empty())
        return fail("dump: takes no arguments, got '" + command.rest + "'");
    Reply r = ok();
    r["scene"] = m_host.world.scene_name();
    r["objects"] = dump_objects(m_host.world, m_host.ui);
    // The object with keyboard focus (null for none) and whether its ring shows.
    const Object* focused = m_host.ui.focused();
    // The field is written in both cases, so a client can tell "nothing focused" from a missing
    // answer.
    if (focused)
        r["focus"] = focused->path();
    else
        r["focus"] = nullptr;
    r["focus_ring"] = m_host.ui.focus_ring_shown();
    return r;
}

Automation::Reply Automation::access(const CommandLine& command) {
    if (!command.args.empty())
        return fail("access: takes no arguments, got '" + command.rest + "'");
    const access::Tree tree = access::build(m_host.world, m_host.ui);
    // Nested as the screen reader walks it: each node with the nodes under it.
    std::vector<Reply> nodes(tree.nodes.size());
    // Goes from last to first because a node takes its children's finished objects, so they must
    // be built before it. This needs each child to have a higher index than its parent: with 0
    // holding 1 and 3, and 1 holding 2, the order is 3, 2 into 1, then 1 and 3 into 0.
    for (std::size_t i = tree.nodes.size(); i-- > 0;) {
        const access::Node& n = tree.nodes[i];
        Reply& r = nodes[i];
        r["role"] = access::role_name(n.role);
        r["name"] = n.name;
        if (!n.description.empty())
            r["description"] = n.description;
        if (!n.path.empty())
            r["path"] = n.path;
        r["rect"] = {std::lround(n.rect.x), std::lround(n.rect.y), std::lround(n.rect.w),
                     std::lround(n.rect.h)};
        r["states"] = access::state_names(n);
        // Made an array explicitly, so a node without children gives [] and not null.
        Reply children = Reply::array();
        for (std::size_t c : n.children)
            children.push_back(std::move(nodes[c]));
        r["children"] = std::move(children);
    }
    Reply r = ok();
    // Everything else has been moved in under the first node by now, so it carries the whole tree.
    r["access"] = std::move(nodes[0]);
    return r;
}

Automation::Reply Automation::prefs(const CommandLine& command) {
    if (!command.args.empty())
        return fail("prefs: takes no arguments, got '" + command.rest + "'");
    // Made an object explicitly, so an empty store gives {} and not null.
    Reply values = Reply::object();
    for (const auto& [key, value] : m_host.prefs.all())
        values[key] = value;
    Reply r = ok();
    r["prefs"] = std::move(values);
    return r;
}

Automation::Reply Automation::set_pref(const CommandLine& command) {
    long long value = 0;
    if (command.args.size() != 2)
        return fail(usage_error(command, "set-pref KEY VALUE"));
    // Parsed as a wider type and checked before the cast to int: 3000000000 is refused instead of
    // being turned into another number.
    if (!parse_int(command.args[1], value) || value < INT_MIN || value > INT_MAX)
        return fail("set-pref: VALUE must be an integer from " + std::to_string(INT_MIN) + " to " +
                    std::to_string(INT_MAX) + ", got '" + command.args[1] + "'");
    const std::string& key = command.args[0];
    // Takes effect before the check on writing, so after the failure below the app still sees the
    // new value.
    m_host.prefs.set_int(key, static_cast<int>(value));
    // The store logs a failed write and keeps the value in memory; the command must not report
    // success for a value that is not on disk.
    if (!m_host.prefs.file().empty() && !m_host.prefs.saved())
        return fail("set-pref: " + key + " is set, but could not be written to " +
                    m_host.prefs.file().string());
    return ok();
}

Automation::Reply Automation::quit(const CommandLine& command) {
    if (!command.args.empty())
        return fail("quit: takes no arguments, got '" + command.rest + "'");
    // Stores no callback, so the reply is written as soon as this returns, without waiting for
    // another frame.
    m_host.quit();
    return ok();
}

} // namespace engine::automation
