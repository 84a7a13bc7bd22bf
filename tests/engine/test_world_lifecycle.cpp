// The order in which components hear about their life: wake, start, update, and what happens
// when one of those steps throws.
#include "core_test_support.h"

#include "engine/template.h"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;

using LifecycleTest = WorldFixture;

// Two roots, nesting, and a reference to an object that comes later in the file: awake() must
// already see it, and every awake comes before any start.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "TestProbe", "label": "a", "peer": "Canvas/Panel/Label"}],
   "children": [
     {"name": "Panel", "components": [{"type": "TestProbe", "label": "b"}, {"type": "TestProbe", "label": "c"}],
      "children": [{"name": "Label", "components": [{"type": "TestProbe", "label": "d"}]}]}]},
  {"name": "Music", "components": [{"type": "TestProbe", "label": "e"}]}
]})";

TEST_F(LifecycleTest, SceneWakesAllInFileOrderBeforeAnyStartThenStartsBeforeUpdate) {
    write_scene("Home", kScene);
    world->load_scene("Home");
    world->impl().apply_scene_load();
    // File order means depth first: Canvas, then Panel with its two components in the order
    // listed, then Label, and only then the second root. No start has run yet, because that waits
    // for start_and_update().
    EXPECT_EQ(journal(), (Journal{"a.awake", "b.awake", "c.awake", "d.awake", "e.awake"}));
    EXPECT_TRUE(world->find("Canvas")->get_component<Probe>()->peer_seen_at_awake)
        << "references are resolved before anything wakes";

    journal().clear();
    world->impl().start_and_update();
    // One call makes two passes over the tree: every start is done before the first update, so an
    // update may rely on what any other component of the scene set up in its start.
    EXPECT_EQ(journal(), (Journal{"a.start", "b.start", "c.start", "d.start", "e.start", "a.update",
                                  "b.update", "c.update", "d.update", "e.update"}));

    journal().clear();
    world->impl().start_and_update();
    EXPECT_EQ(journal(), (Journal{"a.update", "b.update", "c.update", "d.update", "e.update"}));
    EXPECT_EQ(world->scene_name(), "Home");
}

TEST_F(LifecycleTest, InstantiatedTemplateWakesWholeTreeBeforeReturning) {
    // The two peers are written differently on purpose: "Tile/Caption" begins with the top
    // object's own name, "Caption" begins at its child. Both have to resolve inside the new tree.
    write_prefab(
        "Tile",
        R"({"name": "Tile", "components": [{"type": "TestProbe", "label": "t1", "peer": "Tile/Caption"}],
      "children": [{"name": "Caption", "components": [{"type": "TestProbe", "label": "t2", "peer": "Caption"}]}]})");
    // The first awake already sees the whole tree, with its second component's object in place.
    Probe::hooks()["t1"] = [&](Probe& p, std::string_view step) {
        // The probe journals a step before it calls the hook, so this entry lands right after
        // "t1.awake" and before the child wakes.
        if (step == "awake")
            journal().push_back(p.object().find_child("Caption") ? "caption-there" : "caption-missing");
    };
    // Unlike a scene load, no further call is needed for the awakes: they are in the journal when
    // instantiate() returns. Start is still owed and comes with the next frame.
    Object& tile = world->instantiate("Prefabs/Tile", {10, 20});
    EXPECT_EQ(journal(), (Journal{"t1.awake", "caption-there", "t2.awake"}));
    EXPECT_TRUE(tile.get_component<Probe>()->peer_seen_at_awake);
    EXPECT_TRUE(tile.child(0).get_component<Probe>()->peer_seen_at_awake)
        << "paths may start below the top object";
    EXPECT_EQ(tile.position(), (Vec2{10, 20}));
    EXPECT_FALSE(tile.get_component<Probe>()->started());

    journal().clear();
    world->impl().start_and_update();
    EXPECT_EQ(journal(), (Journal{"t1.start", "t2.start", "t1.update", "t2.update"}));
}

TEST_F(LifecycleTest, UpdatesOnlyWhileActiveInHierarchyAndStartsOnFirstActiveFrame) {
    Object& parent = world->create_object("Parent");
    Object& child = world->create_object("Child");
    child.set_parent(&parent);
    child.add_component<Probe>().label = "c";
    EXPECT_EQ(journal(), (Journal{".awake"})) << "a component added in code wakes at once";
    journal().clear();

    parent.set_active(false);
    // Two idle frames show that start is put off, not lost or used up: once the parent is active
    // again, start and the first update come in the same frame.
    world->impl().start_and_update();
    world->impl().start_and_update();
    EXPECT_TRUE(journal().empty()) << "an inactive parent keeps its children still";

    parent.set_active(true);
    world->impl().start_and_update();
    EXPECT_EQ(journal(), (Journal{"c.start", "c.update"}));

    journal().clear();
    // Here the object's own flag is off while its parent is active; either one is enough to stop
    // the updates.
    child.set_active(false);
    world->impl().start_and_update();
    EXPECT_TRUE(journal().empty());
}

TEST_F(LifecycleTest, ComponentTurnedOffByAnEarlierOneThisFrameDoesNotUpdate) {
    Object& a = world->create_object("A");
    Object& b = world->create_object("B");
    a.add_component<Probe>().label = "a";
    b.add_component<Probe>().label = "b";
    // This frame gets both starts out of the way, so that b is due for a plain update when a turns
    // it off.
    world->impl().start_and_update();
    journal().clear();
    Probe::hooks()["a"] = [&](Probe&, std::string_view step) {
        if (step == "update")
            b.set_active(false);
    };
    // A updates first, and its hook switches b off before b's turn. The active state therefore has
    // to be checked right before each update, not once at the start of the frame.
    world->impl().start_and_update();
    EXPECT_EQ(journal(), (Journal{"a.update"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    Object& spawner = world->create_object("Spawner");
    spawner.add_component<Probe>().label = "spawner";
    journal().clear();
    Probe::hooks()["spawner"] = [&](Probe&, std::string_view step) {
        // The find() check limits the hook to one spawn; without it the second frame would create
        // another object and journal more entries.
        if (step == "update" && !world->find("Spawned")) {
            Object& o = world->create_object("Spawned");
            o.add_component<Probe>().label = "spawned";
            // Found at once: creation during the step is immediate for the caller.
            journal().push_back(world->find("Spawned") == &o ? "found" : "not-found");
        }
    };
    world->impl().start_and_update();
    // The field is set after add_component returned, so its awake journals an empty label.
    EXPECT_EQ(journal(), (Journal{"spawner.start", "spawner.update", ".awake", "found"}));
    journal().clear();
    world->impl().start_and_update();
    // Spawned is the later root, yet its start precedes the spawner's update, because the start
    // pass covers the whole tree first.
    EXPECT_EQ(journal(), (Journal{"spawned.start", "spawner.update", "spawned.update"}));
}

TEST_F(LifecycleTest, ComponentsUpdateInTreeOrderAfterTheTreeChanges) {
    // The steps keep their list between frames: moving an object, making a root persistent,
    // adding a component or an object must show in the very next frame's order.
    Object& x = world->create_object("X");
    Object& y = world->create_object("Y");
    Object& z = world->create_object("Z");
    x.add_component<Probe>().label = "x";
    y.add_component<Probe>().label = "y";
    z.add_component<Probe>().label = "z";
    z.set_parent(&x);
    // Runs one frame and returns the labels that were updated, in order. Starts and awakes are
    // filtered out, since newly added components would mix them in; ".update" is 7 characters, so
    // "y2.update" becomes "y2".
    auto updates = [&] {
        journal().clear();
        world->impl().start_and_update();
        Journal out;
        for (const std::string& entry : journal())
            if (entry.ends_with(".update"))
                out.push_back(entry.substr(0, entry.size() - 7));
        return out;
    };
    // Z was created last but is now a child of X, so it comes before the root Y.
    EXPECT_EQ(updates(), (Journal{"x", "z", "y"}));
    EXPECT_EQ(updates(), (Journal{"x", "z", "y"}));
    z.set_parent(&y);
    EXPECT_EQ(updates(), (Journal{"x", "y", "z"}));
    world->dont_destroy_on_load(x); // persistent roots come after the scene's
    EXPECT_EQ(updates(), (Journal{"y", "z", "x"}));
    // The new component runs after Y's first one but before Y's child Z. W joins the scene's roots
    // and so still comes before the persistent X.
    y.add_component<Probe>().label = "y2";
    world->create_object("W").add_component<Probe>().label = "w";
    EXPECT_EQ(updates(), (Journal{"y", "y2", "z", "w", "x"}));
    // Takes both of Y's components and its child Z along, which leaves only W and X. The flush has
    // to come before the next frame, as in the engine's order.
    world->destroy(y);
    world->impl().flush_destroyed();
    EXPECT_EQ(updates(), (Journal{"w", "x"}));
}

TEST_F(LifecycleTest, ObjectTurnedOnByAnEarlierComponentThisFrameStartsNextFrame) {
    Object& a = world->create_object("A");
    Object& b = world->create_object("B");
    a.add_component<Probe>().label = "a";
    b.add_component<Probe>().label = "b";
    // Switched off before the first frame, so b has not started when a turns it on.
    b.set_active(false);
    world->impl().start_and_update();
    journal().clear();
    Probe::hooks()["a"] = [&](Probe&, std::string_view step) {
        if (step == "update")
            b.set_active(true);
    };
    // The start pass is over by the time a's hook activates b, and a component must not update
    // before its start. So b sits out this frame and gets both steps in the next.
    world->impl().start_and_update();
    EXPECT_EQ(journal(), (Journal{"a.update"}));
    journal().clear();
    world->impl().start_and_update();
    EXPECT_EQ(journal(), (Journal{"b.start", "a.update", "b.update"}));
}

// Every lifecycle step that throws is logged with the component type and the object path, and
// the others go on. Both engine errors and foreign exceptions.
TEST_F(LifecycleTest, ThrowingStepIsLoggedWithTypeAndPathAndFrameGoesOn) {
    struct Case {
        const char* step;
        std::size_t times; // two frames run: update throws in each
    };
    // Each round loads the same scene anew with the failure in another step, then takes it through
    // its whole life: load, two frames, destruction.
    for (Case c : {Case{"awake", 1}, Case{"start", 1}, Case{"update", 2}, Case{"on_destroy", 1}}) {
        SCOPED_TRACE(c.step);
        journal().clear();
        log.clear();
        // The raw string is split around c.step so that the step's name becomes the value of
        // "fail_in" for Bad alone.
        write_scene("S", std::string(R"({"objects": [{"name": "Root", "children": [
            {"name": "Bad", "components": [{"type": "TestProbe", "label": "bad", "fail_in": ")") +
                             c.step + R"("}]},
            {"name": "Good", "components": [{"type": "TestProbe", "label": "good"}]}]}]})");
        world->load_scene("S");
        world->impl().apply_scene_load();
        world->impl().start_and_update();
        world->impl().start_and_update();
        world->destroy(*world->find("Root"));
        world->impl().flush_destroyed();

        // For update the pieces spell "TestProbe.update on Root/Bad: bad failed in update",
        // expected twice because a throwing update is tried again in the next frame.
        EXPECT_EQ(log.count({"TestProbe.", c.step, " on Root/Bad: bad failed in ", c.step}), c.times)
            << log.joined();
        const std::string good_update = "good.update";
        // Good comes after Bad in the tree, so it would miss its steps if the exception ended the
        // pass.
        EXPECT_EQ(std::count(journal().begin(), journal().end(), good_update), 2)
            << "the other component runs on";
        EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string("good.on_destroy")), 1);
    }
}

TEST_F(LifecycleTest, ForeignExceptionIsLoggedWithItsType) {
    Object& o = world->create_object("Root");
    o.add_component<Probe>().label = "x";
    Probe::hooks()["x"] = [](Probe&, std::string_view step) {
        // An exception from outside the engine is logged with its type name ahead of the message,
        // as the message alone may say little about its source.
        if (step == "update")
            throw std::out_of_range("index 3 of 2");
    };
    world->impl().start_and_update();
    EXPECT_EQ(log.count({"TestProbe.update on Root: std::out_of_range: index 3 of 2"}), 1u) << log.joined();
}

TEST_F(LifecycleTest, StartThatThrowsIsNotRetried) {
    Object& o = world->create_object("Root");
    // The label stays empty, so the journal entries below are ".start" and ".update".
    o.add_component<Probe>().fail_in = "start";
    world->impl().start_and_update();
    world->impl().start_and_update();
    // The start counts as done although it threw: it is not repeated in the second frame, and it
    // does not hold back the updates, which run in both.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string(".start")), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string(".update")), 2);
}

TEST_F(LifecycleTest, RootCreatedDuringAWalkGoesInWhenTheWalkEnds) {
    world->create_object("First");
    {
        // The walk lasts as long as this object, so the inner braces decide when it ends and the
        // held-back root is added.
        TreeWalk walk(*world);
        world->create_object("Late");
        EXPECT_EQ(world->roots().size(), 1u) << "the walked list must not grow under the walker";
        EXPECT_TRUE(world->impl().walking());
    }
    EXPECT_FALSE(world->impl().walking());
    // An assertion that stops the test, because the next line reads the second root.
    ASSERT_EQ(world->roots().size(), 2u);
    EXPECT_EQ(world->roots()[1]->name(), "Late");
}

TEST_F(LifecycleTest, ChangingTheTreeDuringAWalkComplainsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the tree-walk complaint is compiled into debug builds only";
#else
    Object& a = world->create_object("A");
    Object& b = world->create_object("B");
    {
        TreeWalk walk(*world);
        // The change is reported in the log and does not throw, so the test can go on after the
        // walk.
        b.set_parent(&a);
    }
    EXPECT_EQ(log.count({"B was re-parented while the object tree was being walked"}), 1u) << log.joined();
    // Drops the complaint just checked, so that the empty log below speaks only for the change
    // made outside the walk.
    log.clear();
    b.set_parent(nullptr);
    EXPECT_TRUE(log.lines().empty()) << "outside a walk the same change is fine";
#endif
}

} // namespace
} // namespace engine::test
