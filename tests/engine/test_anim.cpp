// The Animator: keyframes, events that fire once at their time, and the closing transition that
// every panel uses ("Close" set to true plays the closing clip, whose last event removes it).
#include "core_test_support.h"

#include "core/animator_controller.h"
#include "engine/anim.h"

#include <nlohmann/json.hpp>

namespace engine::test {
namespace {

// What a panel does when its closing animation ends.
struct Closer : Component {
    // Lives in the component, so it can be read only while the panel exists; once the panel is
    // gone, a test has to ask its handle instead.
    int closed = 0;
    void OnClosed() {
        ++closed;
        // Runs inside advance_animators, as an event handler. The panel outlasts the call and goes
        // in flush_destroyed, the last step of frame().
        object().world().destroy(object());
    }
};

// Position keys are time, x, y. Alpha ends at 0.2, before scale and position at 0.25, so it has to
// hold its last value for the rest of the clip. Both events sit exactly on their clip's length, so
// reaching the end must still fire them.
constexpr const char* kPanel = R"({
  "entry": "Open",
  "parameters": {"Close": false},
  "clips": {
    "Open": {"length": 0.25, "scale": [[0, 0.6], [0.25, 1]], "alpha": [[0, 0], [0.2, 1]],
             "position": [[0, 0, -40], [0.25, 0, 0]], "events": [{"time": 0.25, "handler": "Ping"}]},
    "Close": {"length": 0.2, "scale": [[0, 1], [0.2, 0.5]], "events": [{"time": 0.2, "handler": "OnClosed"}]}
  },
  "transitions": [{"from": "Any", "to": "Close", "when": "Close", "value": true}]
})";

// The references are initialised in declaration order, so panel has to stay first. They dangle
// once the panel is destroyed; a test that closes it takes a handle beforehand.
struct AnimTest : WorldFixture {
    Object& panel = world->create_object("UIRateUs");
    Probe& probe = panel.add_component<Probe>();
    Closer& closer = panel.add_component<Closer>();
    Animator& animator = panel.add_component<Animator>();

    AnimTest() {
        Registry::instance().add<Closer>("TestCloser").handler("OnClosed", &Closer::OnClosed);
        // Gives the journal entries the "panel." prefix that pings() looks for.
        probe.label = "panel";
        set_controller(animator, nlohmann::json::parse(kPanel));
        journal().clear();
    }
    // Matches the whole entry, so the start and update steps that frame() also journals are not
    // counted.
    long pings() const {
        return std::count(Probe::journal().begin(), Probe::journal().end(), std::string("panel.Ping"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

TEST_F(AnimTest, KeyframesInterpolateAndTheLastValueHolds) {
    EXPECT_EQ(animator.current_clip(), "Open");
    EXPECT_FLOAT_EQ(animator.scale(), 0.6f);
    EXPECT_FLOAT_EQ(animator.alpha(), 0.0f);
    // Halfway through the 0.25 s tracks: scale is 0.6 + 0.4 * 0.5 = 0.8 and y goes from -40 to
    // -20. Alpha runs over 0.2 s, so it is at 0.125 / 0.2 = 0.625.
    world->impl().advance_animators(0.125f);
    EXPECT_NEAR(animator.scale(), 0.8f, 1e-5f);
    EXPECT_NEAR(animator.alpha(), 0.625f, 1e-5f);
    EXPECT_NEAR(animator.offset().y, -20.0f, 1e-4f);
    EXPECT_TRUE(animator.animating());
    world->impl().advance_animators(1.0f);
    EXPECT_FLOAT_EQ(animator.scale(), 1.0f);
    EXPECT_FLOAT_EQ(animator.alpha(), 1.0f);
    EXPECT_EQ(animator.offset(), (Vec2{0, 0}));
    EXPECT_FALSE(animator.animating()) << "a finished clip lets the app sleep";
}

TEST_F(AnimTest, EventFiresOnceWhenTheClipPassesItsTime) {
    frames(14); // 14/60 s: just short of 0.25
    EXPECT_EQ(pings(), 0);
    frames(1);
    EXPECT_EQ(pings(), 1);
    frames(60);
    EXPECT_EQ(pings(), 1) << "a held clip does not fire again";
}

TEST_F(AnimTest, CloseParameterPlaysTheClosingClipAndItsLastEventRemovesThePanel) {
    // Half a second, so the 0.25 s opening clip is over and only the waiting transition can make
    // animating() true below.
    frames(30);
    const ObjectHandle h = panel.handle();
    animator.set_bool("Close", true);
    EXPECT_TRUE(animator.get_bool("Close"));
    EXPECT_TRUE(animator.animating()) << "a transition waiting to be taken keeps frames coming";
    // The frame that takes the transition also advances the new clip by 1/60 s. That makes 11/60 =
    // 0.183 s after ten more frames, and the twelfth reaches the event at 0.2.
    frames(1);
    EXPECT_EQ(animator.current_clip(), "Close");
    frames(10); // 11/60 s into a 0.2 s clip
    EXPECT_TRUE(h);
    EXPECT_EQ(closer.closed, 0);
    frames(1);
    EXPECT_FALSE(h) << "the closing event destroyed the panel at the end of its frame";
}

TEST_F(AnimTest, ClosingTransitionIsNotTakenAgainWhileItsClipPlays) {
    animator.set_bool("Close", true);
    int entered = 0;
    std::string last = animator.current_clip();
    for (int i = 0; i < 5; ++i) {
        // "Close" stays true and "Any" also matches the closing clip, so the transition's
        // condition holds on every step. Played through, five steps give 0.083 s and a scale of
        // about 0.79.
        world->impl().advance_animators(1.0f / 60.0f);
        if (animator.current_clip() != last)
            ++entered;
        last = animator.current_clip();
    }
    EXPECT_EQ(entered, 1);
    EXPECT_GT(animator.scale(), 0.5f) << "the closing clip was not restarted each frame";
    EXPECT_LT(animator.scale(), 1.0f);
}

TEST_F(AnimTest, LoopingClipFiresOncePerLapEvenInOneBigStep) {
    set_controller(animator, nlohmann::json::parse(R"({"entry": "Pulse", "clips": {"Pulse": {"length": 0.5,
        "loop": true, "scale": [[0, 1], [0.25, 1.2], [0.5, 1]], "events": [{"time": 0.25, "handler": "Ping"}]}}})"));
    // One second is two laps, with the event passed at 0.25 and 0.75. The single 1 s step below
    // passes it at 1.25 and 1.75, and neither stretch ends near an event, so rounding cannot
    // change the count.
    frames(60);
    EXPECT_EQ(pings(), 2);
    world->impl().advance_animators(1.0f);
    EXPECT_EQ(pings(), 4);
    EXPECT_TRUE(animator.animating());
}

TEST_F(AnimTest, EventsLandingBetweenFramesFireOnceWhateverTheFrameRate) {
    // Times that sums of 1/60, 1/30 and 1/144 miss by a rounding error, either way.
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 0.1f}) {
        SCOPED_TRACE(dt);
        journal().clear();
        // Setting the controller again starts the clip from zero for each step size.
        set_controller(animator,
                       nlohmann::json::parse(R"({"entry": "A", "clips": {"A": {"length": 1, "events": [
            {"time": 0.1, "handler": "Ping"}, {"time": 0.2, "handler": "Ping"}, {"time": 0.3, "handler": "Ping"},
            {"time": 0.7, "handler": "Ping"}, {"time": 1, "handler": "Ping"}]}}})"));
        // Even at 1/144 s this covers 2.8 s, well past the 1 s clip, so the count also shows that
        // the held end, where the last event sits, does not repeat it.
        for (int i = 0; i < 400; ++i)
            world->impl().advance_animators(dt);
        EXPECT_EQ(pings(), 5);
    }
    // A step that ends a hair short of an event fires it (it is due this frame) and the next
    // step must not fire it again.
    journal().clear();
    set_controller(
        animator,
        nlohmann::json::parse(
            R"({"entry": "A", "clips": {"A": {"length": 1, "events": [{"time": 0.2, "handler": "Ping"}]}}})"));
    world->impl().advance_animators(0.2f - 4e-6f);
    EXPECT_EQ(pings(), 1);
    // Still short of 0.2, at 0.199998; the step after it is the one that really crosses the
    // event's time.
    world->impl().advance_animators(2e-6f);
    world->impl().advance_animators(1.0f / 60.0f);
    EXPECT_EQ(pings(), 1);
}

TEST_F(AnimTest, EventAtTimeZeroFiresOnTheFirstAdvance) {
    set_controller(
        animator,
        nlohmann::json::parse(
            R"({"entry": "A", "clips": {"A": {"length": 1, "events": [{"time": 0, "handler": "Ping"}]}}})"));
    // A step of no length leaves the clip at zero, so the event lies at the start of both steps
    // and must still count once.
    world->impl().advance_animators(0.0f);
    world->impl().advance_animators(0.1f);
    EXPECT_EQ(pings(), 1);
}

TEST_F(AnimTest, EventWithoutAHandlerOrWithAFailingOneIsLogged) {
    probe.fail_in = "Ping";
    set_controller(animator,
                   nlohmann::json::parse(R"({"entry": "A", "clips": {"A": {"length": 0.1, "events": [
        {"time": 0.05, "handler": "Ping"}, {"time": 0.06, "handler": "Nobody"}]}}})"));
    // One step passes both events. The first handler throws, yet the error ends up in the log and
    // the second event is still handled.
    world->impl().advance_animators(0.2f);
    EXPECT_EQ(log.count({"Animator event \"Ping\" on UIRateUs: panel failed in Ping"}), 1u) << log.joined();
    EXPECT_EQ(log.count({"Animator event \"Nobody\" on UIRateUs: no component has this handler"}), 1u)
        << log.joined();
}

TEST_F(AnimTest, MalformedControllersAreRefused) {
    // All of these are well-formed JSON, so the Error comes from set_controller's own checks and
    // not from the parser.
    for (const char* text : {
             R"([])",
             R"({"entry": "Missing", "clips": {}})",
             R"({"clips": {"A": {"scale": [[0]]}}})",
             R"({"clips": {"A": {"alpha": [[0, "x"]]}}})",
             R"({"clips": {"A": {"loop": 1}}})",
             R"({"clips": {"A": {"events": [{"time": 0}]}}})",
             R"({"clips": {"A": {}}, "transitions": [{"to": "B", "when": "Close"}]})",
             R"({"parameters": {"Close": 1}})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(set_controller(animator, nlohmann::json::parse(text)), Error);
    }
    // None of the refused texts has a clip named "Open", so this is still the fixture's controller
    // after all the attempts on the same animator.
    EXPECT_EQ(animator.current_clip(), "Open") << "a refused controller leaves the old one playing";
}

} // namespace
} // namespace engine::test
