// The Engine as a whole, headless and in-process: the order of a frame's steps as app code sees
// it, the back key, the application services, the options parser and the link filter.
#include "core_test_support.h"

#include "app_services.h"
#include "engine/app.h"
#include "engine/capture.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/sprite.h"
#include "engine/tasks.h"
#include "engine/ui/image.h"
#include "platform/platform.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine::test {
namespace {

// Records what it sees each frame; on its third update it turns the panel red and starts a task
// that reads the screen once the frame is drawn.
struct LoopProbe : Component {
    // Static because the scene loader creates the component and the tests hold no pointer to it.
    // The values also outlive the engine, so SetUp has to clear them.
    static inline std::vector<bool> back_keys;
    static inline std::optional<Color> seen_after_draw;
    int updates = 0;

    // Adds one entry per update, so the index in back_keys is the number of the frame, counted
    // from 0.
    void update() override {
        back_keys.push_back(input::back_key_down());
        if (++updates == 3) {
            // The colour changes during update, before this frame is drawn, and the task is
            // started in the same step. What the task reads therefore tells whether it resumed
            // before or after the drawing.
            object().get_component<Image>()->set_color({255, 0, 0, 255});
            start_task(*this, read_centre());
        }
    }
    // Runs up to the co_await during update and the rest once the frame is drawn. The panel fills
    // the canvas, so the centre pixel, (90, 160) on the 180x320 screen, shows the panel's colour.
    // The texture holds three bytes a pixel, so alpha is filled in as 255.
    Task read_centre() {
        co_await end_of_frame();
        Texture2D pixel(1, 1);
        pixel.read_pixels(app::screen_width() / 2, app::screen_height() / 2, 1, 1, 0, 0);
        seen_after_draw = Color{pixel.pixels()[0], pixel.pixels()[1], pixel.pixels()[2], 255};
    }
};

const char* const probe_scene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "background": "#ffffff"}],
   "children": [
     {"name": "Panel",
      "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
      "components": [{"type": "Image", "color": "#ffffff"}, {"type": "LoopProbe"}]}]}]})";

// A press asks for the pictures of the next screen; a tap opens it. The next screen loads them
// all when it starts, as a grid does.
struct WarmingTile : Component {
    // One list for both screens: the warmed pictures are only reused if the next screen asks for
    // the same paths.
    static inline const std::vector<std::string> pictures{"Pictures/wide", "Pictures/lines"};
    // Asks for the pictures without loading them on the spot; they come in the frame after the
    // press.
    void OnPress() { warm<Sprite>(pictures); }
    void OnTap() { load_scene("Grid"); }
};
struct GridProbe : Component {
    // Static, so it keeps the sprites alive beyond the scene and even the engine. The test has to
    // clear it before it can check that nothing else holds them.
    static inline std::vector<std::shared_ptr<Sprite>> loaded;
    void start() override { loaded = load_all<Sprite>(WarmingTile::pictures); }
};

// No engine is made in SetUp, since some tests need other options, a start that throws, or
// run_main making its own.
class EngineLoop : public ::testing::Test {
  protected:
    TempDir dir;

    void SetUp() override {
        // The scene names its components by type, so the type has to be registered before an
        // engine loads the scene.
        Registry::instance().add<LoopProbe>("LoopProbe");
        LoopProbe::back_keys.clear();
        LoopProbe::seen_after_draw.reset();
        dir.write("res/Scenes/Probe.json", probe_scene);
    }

    // Goes to the platform the engine set up, so an engine must exist. The event takes effect in
    // the next frame() call, and several may be injected before one frame.
    void pointer(platform::Event::Type type, float x, float y) {
        platform::Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        platform::Platform::current()->inject(e);
    }

    // 180x320 is a quarter of the 720x1280 canvas each way, so nothing is stretched. The cache
    // folder lies two levels down and is not created here, which lets a test see when it is made.
    std::unique_ptr<Engine> make_engine() {
        Options options;
        options.headless = true;
        options.width = 180;
        options.height = 320;
        options.data_dir = dir.path() / "data";
        options.cache_dir = dir.path() / "cache" / "deep";
        options.resources_dir = dir.path() / "res";
        AppInfo info;
        info.first_scene = "Probe";
        return std::make_unique<Engine>(options, info);
    }
};

TEST_F(EngineLoop, EndOfFrameTasksResumeAfterTheFrameIsDrawn) {
    auto engine = make_engine();
    // The third update starts the task, and it resumes at the end of that frame; the fourth frame
    // is spare.
    for (int i = 0; i < 4; ++i)
        engine->frame(1.0 / 60.0);
    ASSERT_TRUE(LoopProbe::seen_after_draw.has_value()) << "the task never resumed";
    EXPECT_EQ(*LoopProbe::seen_after_draw, (Color{255, 0, 0, 255}))
        << "the capture shows the frame of the change";
}

TEST_F(EngineLoop, BackKeyIsDownOnlyInTheFrameOfItsPress) {
    auto engine = make_engine();
    engine->frame(0.0);
    // Injected after the first frame, so the entries are false before the press, true in its frame
    // and false in the next. The space key then shows that other keys do not count.
    platform::Event key;
    key.type = platform::Event::Type::Key;
    key.key = "escape";
    platform::Platform::current()->inject(key);
    engine->frame(1.0 / 60.0);
    engine->frame(1.0 / 60.0);
    key.key = "space";
    platform::Platform::current()->inject(key);
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(LoopProbe::back_keys, (std::vector<bool>{false, true, false, false}));
}

TEST_F(EngineLoop, APressWarmsPicturesAfterItsFrameForTheTapAndACancelledPressLetsThemGo) {
    // The handler names must match the strings in the scene's on_press and on_click, which find
    // the methods by name.
    Registry::instance()
        .add<WarmingTile>("WarmingTile")
        .handler("OnPress", &WarmingTile::OnPress)
        .handler("OnTap", &WarmingTile::OnTap);
    Registry::instance().add<GridProbe>("GridProbe");
    // Static state from an earlier run in the same process would otherwise count as pictures
    // loaded here.
    GridProbe::loaded.clear();
    std::filesystem::create_directories(dir.path() / "res" / "Pictures");
    for (const char* f : {"wide.png", "lines.png"})
        std::filesystem::copy_file(ui_fixture(f), dir.path() / "res" / "Pictures" / f);
    // Anchors count upwards from the bottom, so 0 to 0.5 is the lower half, while pointer y counts
    // downwards from the top. On a screen 320 high, y = 240 hits the tile and y = 10 does not.
    dir.write("res/Scenes/Tile.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Tile", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 0.5], "size": [0, 0]},
        "components": [{"type": "Image"}, {"type": "WarmingTile"}, {"type": "Button",
          "on_press": [{"target": "Canvas/Tile", "component": "WarmingTile", "handler": "OnPress"}],
          "on_click": [{"target": "Canvas/Tile", "component": "WarmingTile", "handler": "OnTap"}]}]}]}]})");
    dir.write("res/Scenes/Grid.json",
              R"({"objects": [{"name": "Grid", "components": [{"type": "GridProbe"}]}]})");
    Options options;
    options.headless = true;
    options.width = 180;
    options.height = 320;
    options.data_dir = dir.path() / "data";
    options.cache_dir = dir.path() / "cache";
    options.resources_dir = dir.path() / "res";
    AppInfo info;
    info.first_scene = "Tile";
    Engine engine(options, info);
    // Builds the first scene before any pointer event, so there is a tile to press.
    engine.frame(0.0);
    // Counts the resources something still holds, not the loads made. The tile's Image names no
    // sprite, so the count starts at 0 and only the warmed pictures can raise it.
    const auto loaded = [&] { return engine.resources().alive().size(); };
    const float x = 90, y = 240; // on the tile, the lower half of the screen

    // Pressed, then cancelled by a release off the tile: loaded after the press's frame, and
    // gone once the pointer is up.
    pointer(platform::Event::Type::PointerDown, x, y);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(loaded(), 0u) << "the press's own frame loads nothing";
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(loaded(), 2u) << "the frame after the press loads both";
    // Releasing above the tile is no click, so OnTap does not run and the scene stays as it is.
    pointer(platform::Event::Type::PointerUp, x, 10);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(loaded(), 0u) << "a cancelled tap keeps nothing";
    EXPECT_EQ(engine.world().scene_name(), "Tile");

    // Pressed and released on the tile: the next screen gets the very pictures loaded on the
    // press, and holds them alone once it is built.
    pointer(platform::Event::Type::PointerDown, x, y);
    engine.frame(1.0 / 60.0);
    engine.frame(1.0 / 60.0);
    // Weak, so that the test itself does not keep the pictures alive. load() hands out the sprite
    // already held, and the temporary shared pointer is gone after each push.
    std::vector<std::weak_ptr<Sprite>> warmed;
    for (const auto& path : WarmingTile::pictures)
        warmed.push_back(engine.resources().load<Sprite>(path));
    pointer(platform::Event::Type::PointerUp, x, y);
    // The tap asks for the scene in this frame, and the next frame builds it. The pictures must
    // survive the gap, when neither screen uses them yet.
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(loaded(), 2u) << "held while the tap's scene is still to be built";
    engine.frame(1.0 / 60.0);
    ASSERT_EQ(engine.world().scene_name(), "Grid");
    // Stops here if the grid did not load both, as the loop below indexes into the list.
    ASSERT_EQ(GridProbe::loaded.size(), 2u);
    // Had a picture been freed and decoded again, its weak pointer would lock to null and differ
    // from the sprite the grid holds.
    for (std::size_t i = 0; i < warmed.size(); ++i)
        EXPECT_EQ(GridProbe::loaded[i], warmed[i].lock()) << WarmingTile::pictures[i] << " decoded again";
    GridProbe::loaded.clear();
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(loaded(), 0u) << "nothing kept once the screen that used them let go";

    // A press and its release within one frame (a tap given at once) warms them too.
    load_scene("Tile");
    engine.frame(1.0 / 60.0);
    pointer(platform::Event::Type::PointerDown, x, y);
    pointer(platform::Event::Type::PointerUp, x, y);
    // This frame handles both the press and the tap, and the next builds the grid. The list was
    // cleared before, so its two entries can only come from this second start.
    engine.frame(1.0 / 60.0);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.world().scene_name(), "Grid");
    EXPECT_EQ(GridProbe::loaded.size(), 2u);
    EXPECT_NE(GridProbe::loaded.front(), nullptr);
    // Lets go of the sprites before the engine is destroyed at the end of the test.
    GridProbe::loaded.clear();
}

TEST_F(EngineLoop, ServicesAndCurrentPointersLiveAsLongAsTheEngine) {
    {
        // The inner block ends the engine's life early, so that the checks after it see what is
        // left behind.
        auto engine = make_engine();
        engine->frame(0.0);
        EXPECT_EQ(Engine::current(), engine.get());
        EXPECT_EQ(World::current(), &engine->world());
        EXPECT_EQ(Resources::current(), &engine->resources());
        EXPECT_EQ(current_prefs(), &engine->prefs());
        EXPECT_EQ(Tasks::current(), &engine->tasks());
        EXPECT_EQ(engine->world().scene_name(), "Probe");
        EXPECT_EQ(app::screen_width(), 180);
        EXPECT_EQ(app::screen_height(), 320);
        EXPECT_EQ(app::main_camera_position(), (Vec2{360.0f, 640.0f})) << "the centre of the 720x1280 canvas";
        EXPECT_EQ(app::persistent_data_path(), dir.path() / "data");
        EXPECT_EQ(engine->prefs().file(), dir.path() / "data" / "prefs.json");
        // Has to come before the temporary_cache_path() call below, because that call creates the
        // folder, parents included.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "cache" / "deep")) << "made on first use only";
        EXPECT_EQ(app::temporary_cache_path(), dir.path() / "cache" / "deep");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "cache" / "deep"));

        // The world's clock moves by just the step given to frame(), not by real time; the
        // difference is taken because the clock need not be at 0.
        const double before = engine->world().time();
        engine->frame(0.25);
        EXPECT_DOUBLE_EQ(engine->world().time() - before, 0.25);

        EXPECT_FALSE(app::quit_requested());
        // Only sets the request; the engine stays up until run() sees it, draws its one frame and
        // returns 0.
        app::quit();
        EXPECT_TRUE(app::quit_requested());
        EXPECT_EQ(engine->run(), 0) << "a quit asked for before run() ends it after one frame";
    }
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_EQ(World::current(), nullptr);
    EXPECT_EQ(Resources::current(), nullptr);
    EXPECT_EQ(current_prefs(), nullptr);
    EXPECT_EQ(Tasks::current(), nullptr);
    // With no engine the application calls still answer, with 0 and an empty path, so late callers
    // need no check of their own.
    EXPECT_EQ(app::screen_width(), 0);
    EXPECT_TRUE(app::temporary_cache_path().empty());
}

// Sets (or with nullptr removes) an environment variable for the scope.
class ScopedEnv {
  public:
    // Keeps the name as a bare pointer, so it must outlive the scope; a string literal does.
    ScopedEnv(const char* name, const char* value)
        : m_name(name) {
        // Copied into a string because the text getenv points to may change once setenv is called.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An optional tells a variable that was unset, which is removed again, from one that was set
    // to an empty text, which gets that text back.
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST_F(EngineLoop, AFailedStartLeavesNothingCurrentBehind) {
    // A video driver that does not exist: the window cannot open (and no system library is
    // started on the way).
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    // headless stays false, as the window that cannot open is what makes the start stop partway.
    Options options;
    options.data_dir = dir.path() / "data";
    options.cache_dir = dir.path() / "cache";
    options.resources_dir = dir.path() / "res";
    AppInfo info;
    info.first_scene = "Probe";
    // A constructor that throws never gets its destructor run, so each current pointer set before
    // the window step has to be cleared by the parts already built as they unwind.
    EXPECT_THROW(Engine(options, info), Error);
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_EQ(Resources::current(), nullptr);
    EXPECT_EQ(current_prefs(), nullptr);
    EXPECT_EQ(Tasks::current(), nullptr);
    EXPECT_EQ(World::current(), nullptr);
    EXPECT_EQ(app::screen_width(), 0);
}

// The app frees its own state in run_main's hook, so the hook must come after the run, while the
// engine is still up, once; runs that never start an engine must not call it.
TEST_F(EngineLoop, RunMainCallsTheShutdownHookOnceAfterTheRunWhileTheEngineIsUp) {
    // The strings are named variables because the argument lists hold only their c_str() pointers,
    // which must stay valid through each run.
    const std::string script = dir.write("run.txt", "frames 3\n").string();
    const std::string missing = (dir.path() / "missing.txt").string();
    const std::string res = (dir.path() / "res").string();
    const std::string data = (dir.path() / "data").string();
    const std::string cache = (dir.path() / "cache").string();
    struct Case {
        std::vector<const char*> args;
        int status;
        int calls;
    };
    // Status 0 covers both a finished run and the help, and 2 an unknown option or a script that
    // cannot be read. Only the first case starts an engine, so only there is the hook expected.
    const std::vector<Case> cases{
        {{"--headless", "--script", script.c_str(), "--resources", res.c_str(), "--data-dir", data.c_str(),
          "--cache-dir", cache.c_str()},
         0,
         1},
        {{"--help"}, 0, 0},
        {{"--bogus"}, 2, 0},
        {{"--headless", "--script", missing.c_str(), "--resources", res.c_str()}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        // Fresh for each case, so a hook called in one run cannot count for another.
        int calls = 0;
        bool engine_up = false;
        double time_seen = 0.0;
        std::string scene_seen;
        const auto hook = [&] {
            ++calls;
            engine_up = Engine::current() != nullptr && current_prefs() != nullptr;
            if (World* world = World::current()) {
                scene_seen = world->scene_name();
                time_seen = world->time();
            }
        };
        // The first argument is the program's name, which is not read as an option.
        std::vector<const char*> argv{"app"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        AppInfo info;
        info.first_scene = "Probe";
        // The usage, the refusals and the script's replies go to the standard streams.
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = run_main(static_cast<int>(argv.size()), argv.data(), info, hook);
        // Both streams are taken back before the first check, so that a failure can print what the
        // run wrote.
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << out << err;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Engine::current(), nullptr);
        if (c.calls == 1) {
            EXPECT_TRUE(engine_up);
            EXPECT_EQ(scene_seen, "Probe");
            EXPECT_GT(time_seen, 0.0) << "the script's frames ran before the hook";
        }
    }
}

TEST(EngineOptions, ParsesEveryOptionAndRefusesBadValues) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // Left empty for the refused cases. Calling an empty std::function throws, so the loop
        // below calls it only where the arguments are accepted.
        std::function<void(const Options&)> check;
    };
    const std::vector<Case> cases{
        {{},
         true,
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_EQ(o.width, 0);
             EXPECT_EQ(o.ad_fill, "all");
             EXPECT_FALSE(o.seed);
             EXPECT_TRUE(o.parental_gate);
         }},
        {{"--headless", "--automation", "--size", "300x400", "--seed", "18446744073709551615", "--ad-fill",
          "banner,second", "--data-dir", "d", "--cache-dir", "c", "--resources", "r", "--log", "l"},
         true,
         [](const Options& o) {
             EXPECT_TRUE(o.headless && o.automation);
             EXPECT_EQ(o.width, 300);
             EXPECT_EQ(o.height, 400);
             // The largest 64-bit unsigned value, 2^64 - 1, has to arrive unchanged; the case
             // below with one more must be refused, not wrapped round to 0.
             EXPECT_EQ(o.seed, 18446744073709551615ull);
             EXPECT_EQ(o.ad_fill, "banner,second");
             EXPECT_EQ(o.data_dir, "d");
             EXPECT_EQ(o.cache_dir, "c");
             EXPECT_EQ(o.resources_dir, "r");
             EXPECT_EQ(o.log_file, std::filesystem::path("l"));
         }},
        {{"--size=640x480", "--script=run.txt", "--ad-fill=none"},
         true,
         [](const Options& o) {
             // These options are written as --name=value, while the case before gives each value
             // as an argument of its own; both forms must work.
             EXPECT_EQ(o.width, 640);
             EXPECT_EQ(o.script, std::filesystem::path("run.txt"));
             EXPECT_EQ(o.ad_fill, "none");
         }},
        {{"--no-parental-gate"}, true, [](const Options& o) { EXPECT_FALSE(o.parental_gate); }},
        {{"--no-parental-gate=1"}, false, {}},
        {{"--help"}, true, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--seed", "18446744073709551616"}, false, {}},
        {{"--seed", "12abc"}, false, {}},
        {{"--size", "100x"}, false, {}},
        {{"--size", "100x200x3"}, false, {}},
        {{"--size", "20000x100"}, false, {}},
        {{"--size", "-5x100"}, false, {}},
        {{"--ad-fill", ""}, false, {}},
        {{"--ad-fill", "banner,"}, false, {}},
        {{"--data-dir"}, false, {}},
        {{"--log="}, false, {}},
        {{"-x"}, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"app"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        // A refusal is an empty optional together with a message in error, so the caller has
        // something to print.
        const auto options = Options::parse(static_cast<int>(argv.size()), argv.data(), error);
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        ASSERT_EQ(options.has_value(), c.ok) << error;
        if (c.ok)
            c.check(*options);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(AppServices, OnlyWebMailAndFileLinksAreHandedOver) {
    // The scheme is matched whatever its case, and something must follow it: "https:" and
    // "mailto:" alone are refused, and file links need the two slashes. A space or a line break
    // anywhere refuses the whole link, while an escaped %20 passes.
    const std::vector<std::pair<const char*, bool>> cases{
        {"https://play.google.com/store/apps/details?id=x", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"mailto:team@example.org", true},
        {"file:///tmp/shared%20img.png", true},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"market://details?id=x", false},
        {"https:", false},
        {"https:/example.org", false},
        {"file:relative.png", false},
        {"mailto:", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"example.org", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(app::detail::allowed_url(url), allowed) << url;

    LogCapture log;
    // Only a refused link goes through open_url itself, so running the tests starts no browser;
    // the allowed ones are checked by the filter alone.
    EXPECT_FALSE(app::open_url("javascript:alert(1)"));
    EXPECT_EQ(log.count({"refused", "javascript:alert(1)"}), 1u);
}

} // namespace
} // namespace engine::test
