// Scene loads: when they happen, what survives them, and what a bad or missing scene file does.
#include "core_test_support.h"

#include "core/fixed_files.h"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;

// A component that cannot be made.
struct Exploding : Component {
    // Throws a standard exception, not the engine's Error, so the loader has to turn a foreign
    // failure into a report with file and line.
    Exploding() { throw std::runtime_error("no memory for the picture cache"); }
};

// Starts each test inside Home, already awake and updated, with an empty journal, so that a test
// sees only the calls it causes itself.
struct SceneLoadTest : WorldFixture {
    SceneLoadTest() {
        Registry::instance().add<Exploding>("TestExploding");
        write_scene("Home", R"({"objects": [
          {"name": "Canvas", "components": [{"type": "TestProbe", "label": "home"}],
           "children": [{"name": "Tile", "components": [{"type": "TestProbe", "label": "tile"}]}]}]})");
        write_scene("Flashcards", R"({"objects": [
          {"name": "Canvas", "components": [{"type": "TestProbe", "label": "cards"}]}]})");
        world->load_scene("Home");
        // load_scene only records a request. This frame carries it out, and without it the tests
        // would start with no scene.
        frame();
        journal().clear();
    }
    std::filesystem::path scene_file(const std::string& name) {
        return dir.path() / "Scenes" / (name + ".json");
    }
};

TEST_F(SceneLoadTest, HandlerThatAsksForALoadFinishesFirstAndTheLoadComesNextFrame) {
    // Hooks are found by the probe's label and get the name of the step. Without the check for
    // "update", the requests would be made again in other steps, such as on_destroy during the
    // load itself.
    Probe::hooks()["home"] = [&](Probe& p, std::string_view step) {
        if (step != "update")
            return;
        world->load_scene("Nowhere"); // overridden below: the last request of the frame wins
        world->load_scene("Flashcards");
        journal().push_back(p.object().name() + " still here in " + world->scene_name());
    };
    // The update and the clearing of destroyed objects are called directly instead of through
    // frame(), so the world can be looked at while the load is still waiting.
    world->impl().start_and_update();
    world->impl().flush_destroyed();
    EXPECT_EQ(journal(), (Journal{"home.update", "Canvas still here in Home", "tile.update"}))
        << "the rest of the handler and of the frame run in the old scene";

    journal().clear();
    frame();
    EXPECT_EQ(world->scene_name(), "Flashcards");
    // The old scene is destroyed in full, parent before child, before anything of the new one
    // wakes. The new scene then starts and updates in that same frame.
    EXPECT_EQ(journal(),
              (Journal{"home.on_destroy", "tile.on_destroy", "cards.awake", "cards.start", "cards.update"}));
    // The replaced request is dropped without being tried, otherwise it would have logged a
    // missing scene.
    EXPECT_EQ(log.count({"Nowhere"}), 0u);
}

TEST_F(SceneLoadTest, PersistentRootsSurviveAndTheRestGoesWithItsChildren) {
    Object& music = world->create_object("BGM");
    music.add_component<Probe>().label = "bgm";
    world->dont_destroy_on_load(music);
    // A child asking to persist makes its root persistent.
    Object& effect_root = world->create_object("EffectAudio");
    Object& effect_child = world->create_object("Voice");
    effect_child.set_parent(&effect_root);
    world->dont_destroy_on_load(effect_child);
    // Handles, not pointers, because these objects are about to be destroyed: a handle can still
    // be tested afterwards. The new scene has a Canvas too, and the old handle must not turn into
    // it.
    const ObjectHandle tile = world->find("Tile")->handle();
    const ObjectHandle canvas = world->find("Canvas")->handle();

    world->load_scene("Flashcards");
    frame();
    EXPECT_FALSE(tile);
    EXPECT_FALSE(canvas);
    EXPECT_EQ(world->find("BGM"), &music);
    EXPECT_EQ(world->find("Voice"), &effect_child);
    // Canvas from the new scene, BGM and EffectAudio. Voice is a child and so not counted.
    ASSERT_EQ(world->roots().size(), 3u);
    EXPECT_EQ(world->roots()[0]->name(), "Canvas") << "scene roots first, then persistent ones";
    EXPECT_EQ(world->roots()[1], &music);
    // Surviving means no on_destroy and no second start of life: the probe just gets its one
    // update in the frame of the load.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string("bgm.on_destroy")), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string("bgm.update")), 1);

    // Back to a root of the scene: the moved object keeps its persistence.
    effect_child.set_parent(nullptr);
    EXPECT_TRUE(effect_child.persistent());
}

TEST_F(SceneLoadTest, MissingSceneLogsOneLineNamingItAndTheSceneStays) {
    // Compared by address after the failed load, since a Home that had been loaded again would
    // also have a Canvas.
    Object* canvas = world->find("Canvas");
    world->load_scene("Quiz");
    frame();
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_EQ(log.lines()[0], "scene \"Quiz\" not found (" + scene_file("Quiz").string() + ")");
    EXPECT_EQ(world->scene_name(), "Home");
    EXPECT_EQ(world->find("Canvas"), canvas);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string("home.on_destroy")), 0);

    // A name that tries to leave the resource folder is just as missing.
    log.clear();
    // Joined to the Scenes folder this would lead back to the existing Home.json, so it is the
    // form of the name that is refused, not an absent file.
    world->load_scene("../Scenes/Home");
    frame();
    EXPECT_EQ(log.count({"scene \"../Scenes/Home\" not found"}), 1u) << log.joined();
    EXPECT_EQ(world->scene_name(), "Home");
}

// Where the resources' files are fixed (a page's), a scene opened again is built from its first
// parse; a file that does not parse is read again each time, and reported each time.
TEST_F(SceneLoadTest, FixedScenesAreParsedOnce) {
    Resources::FixedFiles::fix(resources);
    world->load_scene("Flashcards");
    frame();
    write_scene("Flashcards", R"({"objects": [{"name": "Changed"}]})");
    write_scene("Broken", R"({"objects": [)");
    for (int visit = 0; visit < 2; ++visit) {
        world->load_scene("Home");
        frame();
        world->load_scene("Flashcards");
        frame();
        EXPECT_NE(world->find("Canvas"), nullptr);
        EXPECT_EQ(world->find("Changed"), nullptr);
        world->load_scene("Broken");
        frame();
        EXPECT_EQ(world->scene_name(), "Flashcards");
    }
    EXPECT_EQ(log.count({"scene \"Broken\" not loaded"}), 2u) << log.joined();
}

// On the desktop as well, a scene opened again (the home scene on every Back) is built from the
// parse the resources keep while its file is unchanged, and read again once it changed.
TEST_F(SceneLoadTest, SceneOpenedAgainIsReadAgainOnlyOnceItsFileChanged) {
    const std::filesystem::path home = scene_file("Home");
    const auto written = std::filesystem::last_write_time(home);
    std::string text;
    {
        std::ifstream in(home, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Another text of the same length, written at the same time: to the resources, unchanged.
    text.replace(text.find("\"Tile\""), 6, "\"Tilf\"");
    write_scene("Home", text);
    std::filesystem::last_write_time(home, written);
    world->load_scene("Flashcards");
    frame();
    world->load_scene("Home");
    frame();
    EXPECT_NE(world->find("Tile"), nullptr) << "built from the kept parse";
    EXPECT_EQ(world->find("Tilf"), nullptr);

    write_scene("Home", R"({"objects": [{"name": "Changed"}]})");
    world->load_scene("Home");
    frame();
    EXPECT_EQ(world->scene_name(), "Home");
    EXPECT_NE(world->find("Changed"), nullptr);
    EXPECT_EQ(world->find("Tile"), nullptr);
}

// A scene file that does not parse is read again on every attempt and each time reported with
// why, on the desktop and with fixed files alike; once mended on disk, it loads.
TEST_F(SceneLoadTest, BrokenSceneIsReportedOnEveryAttemptAndLoadsOnceMended) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed files" : "desktop");
        if (fixed)
            Resources::FixedFiles::fix(resources);
        const std::string name = fixed ? "BrokenFixed" : "Broken";
        write_scene(name, "{\"objects\": [\n  {\"name\": }]}");
        log.clear();
        for (int attempt = 0; attempt < 2; ++attempt) {
            world->load_scene(name);
            frame();
            EXPECT_EQ(world->scene_name(), "Home");
        }
        EXPECT_EQ(log.count({"scene \"" + name + "\" not loaded: " + scene_file(name).string() + ":2:",
                             "does not parse"}),
                  2u)
            << log.joined();
        write_scene(name, R"({"objects": [{"name": "Mended"}]})");
        world->load_scene(name);
        frame();
        EXPECT_EQ(world->scene_name(), name);
        EXPECT_NE(world->find("Mended"), nullptr);
        world->load_scene("Home");
        frame();
    }
}

// A scene file that is broken in any of these ways is reported with its file and the line of
// the fault, and the current scene stays as it was.
TEST_F(SceneLoadTest, BrokenSceneFileIsReportedWithFileAndLineAndTheSceneStays) {
    struct Case {
        const char* what;
        const char* text;
        // The line the report must name, counted from 1, or 0 where the fault is the file as a
        // whole and no line is given.
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"does not parse", "{\"objects\": [\n  {\"name\": \"A\",\n   \"children\": [}\n]}", 3,
         "does not parse"},
        {"unknown type",
         "{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [\n     {\"type\": \"NoSuchWidget\"}]}]}",
         4, "unknown component type \"NoSuchWidget\""},
        {"unknown type in a child",
         "{\"objects\": [{\"name\": \"A\", \"children\": [\n{\"name\": \"B\"},\n{\"name\": \"C\", "
         "\"components\": "
         "[{\"type\": \"Gone\"}]}]}]}",
         3, "unknown component type \"Gone\""},
        {"field of the wrong kind",
         "{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"TestProbe\",\n   \"label\": "
         "12}]}]}",
         3, "TestProbe.label: expected a string, got 12"},
        {"component that cannot be made",
         "{\"objects\": [\n {\"name\": \"A\", \"components\": [\n{\"type\": \"TestExploding\"}]}]}", 3,
         "TestExploding could not be made: std::runtime_error: no memory for the picture cache"},
        {"node without a name", "{\"objects\": [\n {\"name\": \"A\"},\n {\"active\": true}]}", 3,
         "needs a \"name\""},
        {"template where a scene belongs", "{\"name\": \"Panel\"}", 0,
         "is an object template, not a scene file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same file, and as each load fails, Home is still the current
        // scene for the next one.
        write_scene("Broken", c.text);
        log.clear();
        journal().clear();
        world->load_scene("Broken");
        frame();
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        const std::string& line = log.lines()[0];
        const std::string where =
            scene_file("Broken").string() + (c.line ? ":" + std::to_string(c.line) + ":" : std::string(":"));
        EXPECT_NE(line.find(where), std::string::npos) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
        EXPECT_EQ(world->scene_name(), "Home");
        EXPECT_NE(world->find("Tile"), nullptr);
        // Home has its ordinary update, with no on_destroy and no awake, so the file was found bad
        // before the current scene was touched.
        EXPECT_EQ(journal(), (Journal{"home.update", "tile.update"})) << "nothing of the broken scene ran";
    }
}

TEST_F(SceneLoadTest, LinesAreRightInAFileWithAByteOrderMarkAndWindowsLineEnds) {
    write_scene(
        "Bom",
        "\xEF\xBB\xBF{\"objects\": [\r\n {\"name\": \"A\",\r\n  \"components\": [{\"type\": \"Nope\"}]}]}");
    world->load_scene("Bom");
    frame();
    EXPECT_EQ(log.count({scene_file("Bom").string() + ":3: unknown component type \"Nope\""}), 1u)
        << log.joined();
}

TEST_F(SceneLoadTest, UnknownFieldIsReportedButTheSceneLoads) {
    // A misspelled field is milder than a value of the wrong kind: it is logged with its line, and
    // the component is made without it.
    write_scene("Typo", "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"TestProbe\", "
                        "\"lable\": \"x\"}]}]}");
    world->load_scene("Typo");
    frame();
    EXPECT_EQ(world->scene_name(), "Typo");
    EXPECT_EQ(log.count({scene_file("Typo").string() + ":2: TestProbe has no field \"lable\""}), 1u)
        << log.joined();
}

TEST_F(SceneLoadTest, ReferenceToAMissingObjectIsNullAndReported) {
    // A exists but has no child Nobody, so the path fails at its last part. The line named is that
    // of the "peer" field, the third, not that of the component on the second.
    write_scene("Refs", "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"TestProbe\",\n"
                        "\"peer\": \"A/Nobody\"}]}]}");
    world->load_scene("Refs");
    frame();
    EXPECT_EQ(world->scene_name(), "Refs");
    // The component itself is still made. Code that follows such a reference has to allow for
    // null.
    EXPECT_FALSE(world->find("A")->get_component<Probe>()->peer);
    EXPECT_EQ(log.count({scene_file("Refs").string() + ":3: no object at \"A/Nobody\""}), 1u) << log.joined();
}

} // namespace
} // namespace engine::test
