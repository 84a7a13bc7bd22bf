// Deferred and timed destruction: when objects go, who hears about it, and how requests merge.
#include "core_test_support.h"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;
using DestroyTest = WorldFixture;

// The frame and the flush are run by hand, one after the other, so the state between them can be
// checked: destroy() only marks the panel, and flush_destroyed() carries it out, parent before
// child.
TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    Object& panel = world->create_object("Panel");
    Object& button = world->create_object("Button");
    button.set_parent(&panel);
    panel.add_component<Probe>().label = "panel";
    button.add_component<Probe>().label = "button";
    Object& other = world->create_object("Other");
    other.add_component<Probe>().label = "other";
    world->impl().start_and_update();
    journal().clear();

    // Panel updates before Other, so the panel's own request comes first and this one repeats it.
    Probe::hooks()["other"] = [&](Probe&, std::string_view step) {
        if (step == "update")
            world->destroy(panel);
    };
    Probe::hooks()["panel"] = [&](Probe&, std::string_view step) {
        if (step == "update")
            world->destroy(panel); // asking twice changes nothing
    };
    world->impl().start_and_update();
    // The button still gets its update after its parent was doomed: a request does not cut the
    // running frame short.
    EXPECT_EQ(journal(), (Journal{"panel.update", "button.update", "other.update"}));
    EXPECT_EQ(world->find("Panel"), nullptr) << "an object on its way out is not found any more";
    EXPECT_NE(panel.handle().get(), nullptr) << "but it is still there until the frame ends";

    journal().clear();
    // Taken before the flush, because the button reference dangles afterwards; the handle can
    // still be asked and then tests false.
    const ObjectHandle hb = button.handle();
    world->impl().flush_destroyed();
    EXPECT_EQ(journal(), (Journal{"panel.on_destroy", "button.on_destroy"}));
    EXPECT_FALSE(hb);
    ASSERT_EQ(world->roots().size(), 1u);
    EXPECT_EQ(world->roots()[0], &other);
}

TEST_F(DestroyTest, DestroyRequestedInOnDestroyIsCarriedOutInTheSameFlush) {
    Object& a = world->create_object("A");
    Object& b = world->create_object("B");
    a.add_component<Probe>().label = "a";
    b.add_component<Probe>().label = "b";
    // Destroying A runs this hook, which queues B while the flush is under way. The single
    // flush_destroyed() call below must pick up such late requests, or B would outlive it.
    Probe::hooks()["a"] = [&](Probe&, std::string_view step) {
        if (step == "on_destroy")
            world->destroy(b);
    };
    const ObjectHandle hb = b.handle();
    world->destroy(a);
    world->impl().flush_destroyed();
    EXPECT_FALSE(hb);
    EXPECT_TRUE(world->roots().empty());
}

TEST_F(DestroyTest, TimedDestroyFiresInAppTimeAndTheEarliestRequestWins) {
    Object& effect = world->create_object("EffectAudio");
    effect.add_component<Probe>().label = "fx";
    Object& later = world->create_object("Later");
    const ObjectHandle he = effect.handle(), hl = later.handle();
    world->destroy(effect, 1.0f);
    world->destroy(effect, 0.5f); // earlier: wins
    world->destroy(effect, 2.0f); // later: ignored
    world->destroy(later, 0.75f);
    ASSERT_TRUE(world->impl().next_timer_in());
    // Requests of 1.0, 0.5 and 2.0 s leave 0.5 s for the effect, which is also sooner than the
    // 0.75 s of the other object.
    EXPECT_NEAR(*world->impl().next_timer_in(), 0.5, 1e-9);

    // 29 frames of 1/60 s: just short of half a second.
    for (int i = 0; i < 29; ++i)
        frame();
    EXPECT_TRUE(he);
    frame(); // 30 * 1/60 s adds up to a hair under 0.5 in floating point; it must still fire now
    EXPECT_FALSE(he);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string("fx.on_destroy")), 1);
    EXPECT_TRUE(hl);
    // 30 + 15 = 45 frames of 1/60 s make 0.75 s, the delay of the second object.
    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_FALSE(hl);
    EXPECT_FALSE(world->impl().next_timer_in());
}

TEST_F(DestroyTest, ImmediateDestroyOverridesAPendingTimer) {
    Object& o = world->create_object("O");
    const ObjectHandle h = o.handle();
    world->destroy(o, 5.0f);
    world->destroy(o);
    frame();
    EXPECT_FALSE(h);
    // The 5 s timer must go with its object; left behind, it would still be reported here.
    EXPECT_FALSE(world->impl().next_timer_in());
}

TEST_F(DestroyTest, WorldTeardownTellsEveryComponent) {
    world->create_object("A").add_component<Probe>().label = "a";
    Object& b = world->create_object("B");
    // B is made persistent, so teardown has to reach that kind of root too; it is told after the
    // scene's own.
    world->dont_destroy_on_load(b);
    b.add_component<Probe>().label = "b";
    journal().clear();
    world.reset();
    EXPECT_EQ(journal(), (Journal{"a.on_destroy", "b.on_destroy"}));
    EXPECT_EQ(World::current(), nullptr) << "a dead world is not left current";
}

} // namespace
} // namespace engine::test
