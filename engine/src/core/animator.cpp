/*
 * Plays keyframed clips of scale, alpha and offset, switching between them on boolean parameters.
 * Controller::parse checks the JSON and builds sorted key lists, set_controller installs the
 * result, and each advance then takes at most one due transition, moves m_time, samples the clip
 * into m_scale, m_alpha and m_offset, and last sends the events it passed. m_current names the
 * playing clip, and m_fresh marks one that has been entered but not yet advanced. Reduced motion
 * is applied while parsing, so playback has no special case for it.
 */
#include "engine/anim.h"

#include "core/animator_controller.h"
#include "core/diagnostics.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Most events a single advance fires from a looping clip: a huge step over a tiny clip must not
// turn into an endless burst of handler calls.
constexpr int kMaxLoopsPerAdvance = 64;

// With reduced motion, how long the fade that stands in for a clip's movement lasts (at most the
// clip's own length).
constexpr float kReducedFadeSeconds = 0.15f;

// Consulted once per clip in parse(); playback does not look at it.
bool g_reduced_motion = false;

// Frame times add up in floats; an event due this frame must not slip to the next because
// twelve additions of 1/60 came out a hair short of 0.2.
constexpr float kTimeEpsilon = 1e-5f;

float number(const nlohmann::json& v, const std::string& what) {
    if (!v.is_number())
        throw Error("animation controller: " + what + " must be a number, got " + v.dump());
    return v.get<float>();
}

// Reads one optional track of a clip; an absent one gives an empty list, which sample_keys answers
// with its fallback. The width counts the time too: 2 for a single value, 3 for x and y.
template <class V, class Read>
std::vector<std::pair<float, V>> keys(const nlohmann::json& clip, const char* name,
                                      const std::string& clip_name, std::size_t width, Read read) {
    std::vector<std::pair<float, V>> out;
    auto it = clip.find(name);
    if (it == clip.end())
        return out;
    const std::string what = "clip \"" + clip_name + "\" " + name;
    if (!it->is_array())
        throw Error("animation controller: " + what + " must be an array of keyframes");
    for (auto& key : *it) {
        if (!key.is_array() || key.size() != width)
            throw Error("animation controller: " + what + " keyframes are [time, value" +
                        (width == 3 ? ", value]" : "]") + ", got " + key.dump());
        out.emplace_back(number(key[0], what + " time"), read(key));
    }
    // sample_keys and the length computed in parse() rely on this order. Being stable, it keeps
    // keys of equal time as written, so two keys at one time make a jump from the first value to
    // the second.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

// Holds the first value before the first key and the last value after the last one, and
// interpolates linearly between. Keys (0, 0) and (0.2, 1) sampled at 0.05 give t = 0.05 / 0.2 =
// 0.25 and so the value 0.25.
template <class V> V sample_keys(const std::vector<std::pair<float, V>>& keys, float time, V fallback) {
    if (keys.empty())
        return fallback;
    if (time <= keys.front().first)
        return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key not before the time ends the segment; the checks so far have shown that
        // the time is past the key before it.
        if (time <= keys[i].first) {
            const float span = keys[i].first - keys[i - 1].first;
            const float t = span > 0.0f ? (time - keys[i - 1].first) / span : 1.0f;
            return lerp(keys[i - 1].second, keys[i].second, t);
        }
    }
    return keys.back().second;
}

} // namespace

// Builds everything in locals, so a throw leaves no half-read controller. Clips are read before
// the entry and the transitions because both are checked against the clip names.
Animator::Controller Animator::Controller::parse(const nlohmann::json& controller) {
    if (!controller.is_object())
        throw Error("animation controller: must be a JSON object");
    std::map<std::string, Clip, std::less<>> clips;
    std::vector<Transition> transitions;
    std::map<std::string, bool, std::less<>> parameters;
    std::string entry;

    if (auto it = controller.find("parameters"); it != controller.end()) {
        if (!it->is_object())
            throw Error("animation controller: \"parameters\" must be an object of true/false values");
        for (auto& [name, value] : it->items()) {
            if (!value.is_boolean())
                throw Error("animation controller: parameter \"" + name + "\" must be true or false");
            parameters[name] = value.get<bool>();
        }
    }
    if (auto it = controller.find("clips"); it != controller.end()) {
        if (!it->is_object())
            throw Error("animation controller: \"clips\" must be an object of clips by name");
        for (auto& [name, c] : it->items()) {
            if (!c.is_object())
                throw Error("animation controller: clip \"" + name + "\" must be an object");
            Clip clip;
            clip.scale = keys<float>(c, "scale", name, 2, [&](auto& k) { return number(k[1], "scale"); });
            clip.alpha = keys<float>(c, "alpha", name, 2, [&](auto& k) { return number(k[1], "alpha"); });
            clip.position = keys<Vec2>(c, "position", name, 3, [&](auto& k) {
                return Vec2{number(k[1], "position"), number(k[2], "position")};
            });
            // Each list is sorted, so its back is its latest key. Starting from 0 keeps keys at
            // negative times from giving a negative default length.
            float last_key = 0.0f;
            for (auto* list : {&clip.scale, &clip.alpha})
                if (!list->empty())
                    last_key = std::max(last_key, list->back().first);
            if (!clip.position.empty())
                last_key = std::max(last_key, clip.position.back().first);
            // Events do not count towards the default length: a clip with events alone has length
            // 0, and they are all clamped to 0 and fire on its first advance.
            clip.length =
                c.contains("length") ? number(c["length"], "clip \"" + name + "\" length") : last_key;
            if (clip.length < 0.0f)
                throw Error("animation controller: clip \"" + name + "\" has a negative length");
            if (auto l = c.find("loop"); l != c.end()) {
                if (!l->is_boolean())
                    throw Error("animation controller: clip \"" + name + "\" loop must be true or false");
                clip.loop = l->get<bool>();
            }
            if (auto ev = c.find("events"); ev != c.end()) {
                if (!ev->is_array())
                    throw Error("animation controller: clip \"" + name + "\" events must be an array");
                for (auto& e : *ev) {
                    if (!e.is_object() || !e.contains("handler") || !e["handler"].is_string())
                        throw Error("animation controller: clip \"" + name +
                                    "\" events are {\"time\": seconds, \"handler\": name}, got " + e.dump());
                    const float time = e.contains("time") ? number(e["time"], "event time") : 0.0f;
                    // An event past the end would never fire; it fires as the clip ends instead.
                    clip.events.emplace_back(std::clamp(time, 0.0f, clip.length),
                                             e["handler"].get<std::string>());
                }
                // Handlers are queued in list order, so this makes them run by time, and in
                // written order where times are equal.
                std::stable_sort(clip.events.begin(), clip.events.end(),
                                 [](auto& a, auto& b) { return a.first < b.first; });
            }
            // Must come after the loop flag and the length are known, since the replacement fade
            // is chosen and placed by them.
            if (g_reduced_motion)
                reduce_motion(clip);
            clips[name] = std::move(clip);
        }
    }
    if (auto it = controller.find("entry"); it != controller.end()) {
        if (!it->is_string() || !clips.contains(it->get<std::string>()))
            throw Error("animation controller: \"entry\" must name one of its clips, got " + it->dump());
        entry = it->get<std::string>();
    }
    if (auto it = controller.find("transitions"); it != controller.end()) {
        if (!it->is_array())
            throw Error("animation controller: \"transitions\" must be an array");
        for (auto& t : *it) {
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string() || !t.contains("when") ||
                !t["when"].is_string())
                throw Error(
                    "animation controller: a transition is {\"from\", \"to\", \"when\", \"value\"}, got " +
                    t.dump());
            Transition tr;
            // A transition that names no source clip can be taken from whichever clip is playing.
            tr.from = t.contains("from") && t["from"].is_string() ? t["from"].get<std::string>() : "Any";
            tr.to = t["to"].get<std::string>();
            tr.parameter = t["when"].get<std::string>();
            if (auto v = t.find("value"); v != t.end()) {
                if (!v->is_boolean())
                    throw Error("animation controller: transition value must be true or false");
                tr.value = v->get<bool>();
            }
            if (!clips.contains(tr.to))
                throw Error("animation controller: transition to unknown clip \"" + tr.to + "\"");
            if (tr.from != "Any" && !clips.contains(tr.from))
                throw Error("animation controller: transition from unknown clip \"" + tr.from + "\"");
            // A declared parameter keeps its starting value; an undeclared one starts as false, so
            // a transition waiting for false on it is due at once.
            parameters.try_emplace(tr.parameter, false);
            transitions.push_back(std::move(tr));
        }
    }

    return Controller{std::move(clips), std::move(transitions), std::move(parameters), std::move(entry)};
}

// Parameters are replaced along with the clips, so values set earlier through set_bool are lost.
// m_current is cleared because it names a clip of the old controller; with no entry, a transition
// from "Any" can still start a clip.
void Animator::set_controller(Controller controller) {
    m_clips = std::move(controller.clips);
    m_transitions = std::move(controller.transitions);
    m_parameters = std::move(controller.parameters);
    m_entry = std::move(controller.entry);
    m_current.clear();
    if (!m_entry.empty())
        enter(m_entry);
}

void set_reduced_motion(bool reduced) {
    g_reduced_motion = reduced;
}

bool Animator::reduced_motion() {
    return g_reduced_motion;
}

// Replaces scale and position movement by a short fade, or by nothing if the clip loops or already
// has alpha keys. A clip without movement is left as it is.
void Animator::reduce_motion(Clip& clip) {
    if (clip.scale.empty() && clip.position.empty())
        return;
    // Where the movement ends: at rest (1, no offset) for a clip that brings something in, away
    // from it for one that takes it out.
    const float end_scale = clip.scale.empty() ? 1.0f : clip.scale.back().second;
    const Vec2 end_offset = clip.position.empty() ? Vec2{} : clip.position.back().second;
    // The tolerance lets an end value a rounding error away from rest still count as arriving.
    const bool leaves = std::abs(end_scale - 1.0f) > 1e-3f || std::abs(end_offset.x) > 1e-3f ||
                        std::abs(end_offset.y) > 1e-3f;
    clip.scale.clear();
    clip.position.clear();
    // A looping movement (a bounce, a pulse) stops; its own fade, if any, stays. The length and
    // the events stay as they are, so the clip ends and calls its handlers as before.
    if (clip.loop || !clip.alpha.empty())
        return;
    const float fade = std::min(kReducedFadeSeconds, clip.length);
    // For a clip of 0.4 s the fade is 0.15 s: a leaving clip stays opaque until 0.25 and is gone
    // at 0.4, an arriving one is fully visible from 0.15 on.
    if (leaves)
        clip.alpha = {{clip.length - fade, 1.0f}, {clip.length, 0.0f}};
    else
        clip.alpha = {{0.0f, 0.0f}, {fade, 1.0f}};
}

// A clip already entered, for instance by set_controller, is not restarted.
void Animator::awake() {
    if (m_current.empty() && !m_entry.empty())
        enter(m_entry);
}

// An unknown name is added rather than refused. The transition itself waits for the next
// advance().
void Animator::set_bool(std::string_view name, bool value) {
    auto it = m_parameters.find(name);
    if (it == m_parameters.end())
        m_parameters.emplace(std::string(name), value);
    else
        it->second = value;
    // The engine must run a frame to take a transition this asks for.
    object().world().mark_dirty();
}

bool Animator::get_bool(std::string_view name) const {
    auto it = m_parameters.find(name);
    return it != m_parameters.end() && it->second;
}

// A fresh clip counts even at length 0, because its events have not been sent yet. A looping clip
// counts for as long as it is current.
bool Animator::animating() const {
    if (due_transition())
        return true;
    auto it = m_clips.find(m_current);
    if (it == m_clips.end())
        return false;
    return m_fresh || it->second.loop || m_time < it->second.length;
}

// The first match in written order wins, so order is priority. Reading a parameter does not reset
// it; it keeps its value until set_bool changes it.
const Animator::Transition* Animator::due_transition() const {
    for (const Transition& t : m_transitions) {
        // Without the first test, a transition from "Any" whose parameter stays set would restart
        // its own clip on every advance.
        if (t.to == m_current || (t.from != "Any" && t.from != m_current))
            continue;
        if (get_bool(t.parameter) == t.value)
            return &t;
    }
    return nullptr;
}

// Samples at once, so the values belong to the new clip even before its first advance().
void Animator::enter(const std::string& clip) {
    m_current = clip;
    m_time = 0.0f;
    m_fresh = true;
    sample();
}

// The step's whole dt goes to the clip just entered, not to the one it replaced. A negative dt
// counts as 0, so time does not run backwards.
void Animator::advance(float dt) {
    if (const Transition* t = due_transition())
        enter(t->to);
    auto it = m_clips.find(m_current);
    if (it == m_clips.end())
        return;
    const Clip& clip = it->second;
    const float prev = m_time;
    const bool fresh = std::exchange(m_fresh, false);
    float next = prev + std::max(dt, 0.0f);

    // Events are collected first and handled after the step, so a handler sees the animator
    // settled (and may even replace its controller).
    std::vector<std::string> due;
    // The window of this step is (prev, next] shifted by the tolerance at both ends, so that the
    // windows of consecutive steps tile without overlapping: an event fired a hair early is not
    // fired again by the next step.
    auto passes = [&](float t) {
        // Only the first step of a clip includes its starting point; otherwise an event at time 0
        // would be missed.
        return (fresh ? t >= prev : t > prev + kTimeEpsilon) && t <= next + kTimeEpsilon;
    };
    // A looping clip of length 0 takes the other branch, which avoids fmod by zero and an endless
    // count of laps.
    if (clip.loop && clip.length > 0.0f) {
        // Time is unrolled over laps from the start of the current one. With length 0.5, prev 0.4
        // and dt 0.2, next is 0.6; an event at 0.05 is tested in lap 1 as 0.55 and fires, and
        // m_time then wraps to 0.1.
        for (int lap = 0; lap < kMaxLoopsPerAdvance && static_cast<float>(lap) * clip.length <= next; ++lap)
            for (auto& [time, handler] : clip.events)
                if (passes(time + static_cast<float>(lap) * clip.length))
                    due.push_back(handler);
        next = std::fmod(next, clip.length);
    } else {
        // Landing exactly on the length lets animating() turn false, and events at the end do not
        // pass again on later steps because prev then equals their time.
        if (next + kTimeEpsilon >= clip.length)
            next = clip.length;
        for (auto& [time, handler] : clip.events)
            if (passes(time))
                due.push_back(handler);
    }
    m_time = next;
    // Kept for comparison, so a step that leaves the sampled values equal does not mark the world
    // dirty.
    const float scale = m_scale, alpha = m_alpha;
    const Vec2 offset = m_offset;
    sample();
    if (scale != m_scale || alpha != m_alpha || !(offset == m_offset))
        object().world().mark_dirty();

    // A handler may destroy this object, so it is looked up again through the handle before each
    // event, and the remaining events are dropped once it is gone. From here on the loop uses only
    // locals, not members of the animator.
    const ObjectHandle self = object().handle();
    for (const std::string& handler : due) {
        Object* o = self.get();
        if (!o)
            break;
        guarded("Animator event \"" + handler + "\" on " + o->path(), [&] {
            if (!Registry::instance().send(*o, handler, std::nullopt))
                log::write("Animator event \"" + handler + "\" on " + o->path() +
                           ": no component has this handler");
        });
    }
}

// With no current clip, or for a track without keys, the result is the rest pose: scale 1, alpha 1
// and no offset.
void Animator::sample() {
    auto it = m_clips.find(m_current);
    if (it == m_clips.end()) {
        m_scale = 1.0f;
        m_alpha = 1.0f;
        m_offset = {};
        return;
    }
    const Clip& clip = it->second;
    m_scale = sample_keys(clip.scale, m_time, 1.0f);
    m_alpha = sample_keys(clip.alpha, m_time, 1.0f);
    m_offset = sample_keys(clip.position, m_time, Vec2{});
}

} // namespace engine
