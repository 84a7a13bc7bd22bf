#pragma once
#include "engine/component.h"
#include "engine/math.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// An animation controller: named clips of keyframes (scale, alpha, position offset), boolean
// parameters, and transitions between clips on a parameter's value. A clip's events call the
// named handler on the components of the animator's object when the clip passes their time.
// The controller is written in the file as the "controller" field:
//   {"entry": "Open",
//    "parameters": {"Close": false},
//    "clips": {"Open": {"length": 0.25, "loop": false,
//                       "scale": [[0, 0.6], [0.25, 1]], "alpha": [[0, 0], [0.2, 1]],
//                       "position": [[0, 0, -40], [0.25, 0, 0]],
//                       "events": [{"time": 0.25, "handler": "Opened"}]}},
//    "transitions": [{"from": "Any", "to": "Close", "when": "Close", "value": true}]}
// Scale multiplies the object's own local scale, alpha multiplies the opacity of the object and
// its descendants, position offsets the object's drawn position (canvas units). Keyframes are
// interpolated linearly and the last value is held when a non-looping clip ends. Transitions are
// taken at the next advance(), at most one per advance; a transition never re-enters the clip
// that is playing. Each event fires once each time the clip passes its time.
class Animator : public Component {
  public:
    Animator() { join(Step::Animate); }
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    const std::string& current_clip() const { return m_current; }
    // True while a clip is still moving (the engine keeps drawing frames).
    bool animating() const;

    // Moves the clip on and fires its events (step Animate; each handler call guarded).
    bool animate(float dt) override {
        advance(dt);
        return animating();
    }

    // The animated values, read by drawing and hit testing.
    float scale() const { return m_scale; }
    float alpha() const { return m_alpha; }
    Vec2 offset() const { return m_offset; }

    // A controller as read from its file; only the engine looks inside
    // (engine/src/core/animator_controller.h, which also reads one).
    struct Controller;
    // Takes the controller's clips, transitions and parameters and enters its entry clip.
    void set_controller(Controller controller);

    // Whether this run asks for reduced motion (--reduced-motion, or the page's setting in a
    // browser; the engine sets it as it starts). Then the controllers read from then on lose a
    // clip's scale and position keys, so nothing slides, grows or bounces; a clip that moved
    // without fading fades instead (in over its first 0.15 s when it brings its object to rest,
    // out over its last 0.15 s when it takes it away); its length and events stay, so it ends as
    // before.
    static bool reduced_motion();
    void awake() override;

  private:
    void advance(float dt);
    struct Clip {
        float length = 0.0f;
        bool loop = false;
        std::vector<std::pair<float, float>> scale, alpha;
        std::vector<std::pair<float, Vec2>> position;
        std::vector<std::pair<float, std::string>> events;
    };
    struct Transition {
        std::string from, to, parameter;
        bool value = true;
    };
    static void reduce_motion(Clip& clip);
    void enter(const std::string& clip);
    void sample();
    // The transition that the parameters ask for now, or nullptr.
    const Transition* due_transition() const;

    std::map<std::string, Clip, std::less<>> m_clips;
    std::vector<Transition> m_transitions;
    std::map<std::string, bool, std::less<>> m_parameters;
    std::string m_entry, m_current;
    float m_time = 0.0f;
    bool m_fresh = false; // the clip was just entered: events at its time 0 are still due
    float m_scale = 1.0f, m_alpha = 1.0f;
    Vec2 m_offset{};
};

} // namespace engine
