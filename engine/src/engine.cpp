#include "engine/engine.h"

#include "access/publisher.h"
#include "app_services.h"
#include "audio/audio_device.h"
#include "automation/automation.h"
#include "automation/command_source.h"
#include "automation/page_commands.h"
#include "automation/reply_channel.h"
#include "core/animator_controller.h"
#include "core/data_folder_lock.h"
#include "core/diagnostics.h"
#include "core/fixed_files.h"
#include "core/process_state.h"
#include "core/rethrowing_load.h"
#include "core/task_step.h"
#include "core/warm_step.h"
#include "core/world_impl.h"
#include "engine/anim.h"
#include "engine/app.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/sprite.h"
#include "engine/template.h"
#include "engine/world.h"
#include "input_state.h"
#include "platform/loaders.h"
#include "platform/platform.h"
#include "platform/renderer.h"
#include "platform/web_page.h"
#include "register_types.h"
#include "stop_signals.h"
#include "ui/ui_system.h"
#include "wake_sources.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <system_error>

namespace engine {
namespace {

constexpr double headless_step = 1.0 / 60.0;
// A window's frames are paced to this rate while something changes or moves.
constexpr double frame_interval = 1.0 / 60.0;
// The longest app-time step of one frame after a stall (a dragged window, a debugger), so
// animations do not jump. Sleeps for a known timer may be longer: they advance by what passed.
constexpr double max_frame_dt = 0.1;
// Waits are rounded up by this much so that the timer is due when the loop wakes.
constexpr double wake_margin = 0.002;

constexpr int default_window_width = 540, default_window_height = 960;
constexpr int default_headless_width = 720, default_headless_height = 1280;

std::filesystem::path prepared_folder(std::filesystem::path dir, std::string_view what) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        log::write("engine: cannot create the " + std::string(what) + " folder " + dir.string() + ": " +
                   ec.message());
    return dir;
}

// The scene the app opens on must be there and load: without it the window would stay blank.
// The resources keep the parse, so its load in the first frame does not read it again.
void check_first_scene(Resources& resources, const std::string& name, const std::string& from) {
    if (name.empty())
        return;
    const std::string path = "Scenes/" + name;
    std::shared_ptr<Template> scene;
    try {
        scene = Resources::RethrowingLoad::load<Template>(resources, path);
    } catch (const std::exception& e) {
        throw StartRefused("the " + name + " scene does not load (resources: " + from + "): " + e.what());
    }
    if (!scene)
        throw StartRefused("no " + name +
                           " scene: " + (resources.root() / (path + Template::extension)).string() +
                           " is missing from the resources in use, " + from +
                           "; name the app's resource folder with --resources DIR");
    if (!scene->is_scene())
        throw StartRefused("the " + name + " scene does not load (resources: " + from +
                           "): " + scene->source_name() + " is an object template, not a scene file");
}

} // namespace

struct Engine::Impl {
    Options options;
    AppInfo info;
    // Constructed first and destroyed last: it takes standard output before anything may print.
    std::unique_ptr<automation::ReplyChannel> replies;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<DataFolderLock> data_lock; // held while the run uses the data folder
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<Tasks> tasks;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<StopSignals> stop;
    std::unique_ptr<World> world;
    std::unique_ptr<UiSystem> ui;
    app::detail::Services services;
    std::unique_ptr<automation::CommandSource> commands;
    std::unique_ptr<automation::Automation> automation;
    // The screen told to screen readers: a window's through the desktop's bridge (when there is
    // an accessibility bus), a page's through its mirror. None headless.
    std::unique_ptr<access::Publisher> access;

    std::uint64_t frames = 0;
    bool drawn_once = false;
    bool moving = false; // scroll inertia, pressed looks or animators still going after the frame
    // What this frame's warm step loaded, until the frame's end.
    std::vector<std::shared_ptr<Asset>> warmed;

    bool quitting() const {
        return services.quit || (stop && stop->requested()) || (replies && replies->broken());
    }
    // Whether the next frame is needed at once (otherwise the loop may sleep until next_wake()).
    bool busy();
    std::optional<double> next_wake() const;
    void handle_event(const platform::Event& event);
    // Takes commands while none is pending; false when the command input is used up.
    bool take_commands(bool wait);
    bool script_failed() const { return options.script && automation && automation->failures() > 0; }
    // The exit status: 128 + the signal for a stop signal (as a shell reports it), 1 for a failed
    // script command, else 0.
    int exit_status() const {
        if (stop && stop->requested())
            return 128 + stop->signal_number();
        return script_failed() ? 1 : 0;
    }
    void wait_until(double wall_time);
    // Takes everything down in order; also after a failed start, with whatever was built.
    void shut_down();

    void start_access();
    int run_window(Engine& engine);
    int run_browser(Engine& engine);
    // One turn of the page's frame loop (see run_browser).
    void browser_turn(Engine& engine);
    double browser_last = 0;
    double browser_allowed_dt = max_frame_dt;
    bool first_frame_told = false;
    int run_headless(Engine& engine);
    int run_synchronous(Engine& engine);
};

bool Engine::Impl::busy() {
    if (moving || world->impl().scene_load_pending() || tasks->pending() > 0 ||
        Resources::WarmStep::asked(*resources) || (automation && automation->busy()) ||
        (access && access->busy()))
        return true;
    // take_dirty() clears the flag; put it back for the draw of the next frame.
    if (world->impl().take_dirty()) {
        world->mark_dirty();
        return true;
    }
    return false;
}

std::optional<double> Engine::Impl::next_wake() const {
    // A sound's end may change what the app does (it polls is_playing), so it wakes the loop too.
    std::optional<double> earliest = world->impl().next_timer_in();
    for (auto other : {audio::next_end_in(), wake::next()})
        if (other && (!earliest || *other < *earliest))
            earliest = other;
    if (earliest)
        earliest = std::max(0.0, *earliest);
    return earliest;
}

void Engine::Impl::handle_event(const platform::Event& event) {
    using Type = platform::Event::Type;
    switch (event.type) {
    case Type::Quit:
        app::quit();
        break;
    case Type::Key:
        input::detail::key_pressed(event.key);
        ui->handle_event(event);
        break;
    case Type::Resize:
        world->mark_dirty();
        ui->handle_event(event);
        break;
    case Type::PointerDown:
    case Type::PointerMove:
    case Type::PointerUp:
    case Type::Wheel:
        ui->handle_event(event);
        break;
    case Type::Wake:
        break;
    }
}

bool Engine::Impl::take_commands(bool wait) {
    while (automation && !automation->busy() && !quitting()) {
        if (script_failed())
            return false;
        auto line = commands->next(wait);
        if (!line)
            return !commands->ended();
        automation->start(*line, commands->where());
    }
    return !script_failed();
}

void Engine::Impl::wait_until(double wall_time) {
    const double left = wall_time - platform::now_seconds();
    if (left > 0)
        platform->wait_events(left);
}

void Engine::Impl::shut_down() {
    access.reset();
    // The reader thread goes first: it wakes the platform.
    automation.reset();
    commands.reset();
    // Tasks are dropped while the objects their frames may still name exist.
    tasks.reset();
    process_state().tasks = nullptr;
    ui.reset();
    world.reset();
    process_state().world = nullptr;
    app::detail::install(nullptr);
#ifndef NDEBUG
    if (resources)
        for (const std::string& path : resources->alive())
            log::write("engine: asset still in use at exit: " + path);
#endif
    stop.reset();
    audio::close();
    platform.reset();
    process_state().prefs = nullptr;
    prefs.reset();
    data_lock.reset();
    process_state().resources = nullptr;
    resources.reset();
    replies.reset();
}

Engine::Engine(Options options, AppInfo info)
    : m_impl(std::make_unique<Impl>()) {
    // A failed start takes down what was built, so no current pointer is left dangling.
    try {
        auto& d = *m_impl;
        d.options = std::move(options);
        d.info = std::move(info);
        // A page always takes commands from its own scripts (window.flashcards.command).
        const bool commands =
            d.options.automation || d.options.script.has_value() || platform::page::in_browser();
        if (platform::page::in_browser() && !d.options.script)
            d.replies = std::make_unique<automation::ReplyChannel>(
                [](const std::string& line) { platform::page::send_reply(line); });
        else if (commands)
            d.replies = std::make_unique<automation::ReplyChannel>();
        if (d.options.log_file)
            log::open_file(*d.options.log_file);

        register_engine_types();

        const ResourceSearch search = find_resources(d.options, d.info, executable_folder());
        if (!search.found) {
            std::string places;
            for (const std::string& place : search.looked)
                places += (places.empty() ? "" : ", ") + place;
            throw Error("no resource folder found (looked in " + places + ")");
        }
        const std::filesystem::path root = *search.found;
        log::write("engine: resources from " + search.looked.back());
        d.resources = std::make_unique<Resources>(root);
        // A page's resources are the files packed with it: looking for one again finds the same.
        if (platform::page::in_browser())
            Resources::FixedFiles::fix(*d.resources);
        register_platform_loaders(*d.resources); // pictures and sounds; templates are the resources' own
        process_state().resources = d.resources.get();

        const std::filesystem::path data_dir = prepared_folder(
            d.options.data_dir.empty() ? platform::data_folder(d.info.organisation, d.info.name)
                                       : d.options.data_dir,
            "data");
        // One run per data folder: a second one would undo the first one's changes.
        d.data_lock = std::make_unique<DataFolderLock>(data_dir);
        if (!d.data_lock->acquired())
            throw Error("another run of the app" +
                        (d.data_lock->holder_pid()
                             ? " (process " + std::to_string(d.data_lock->holder_pid()) + ")"
                             : std::string()) +
                        " is using the data folder " + data_dir.string() +
                        "; close it first, or give this run a folder of its own with --data-dir DIR");
        d.prefs = std::make_unique<Prefs>(data_dir / "prefs.json");
        // In a page the file lives in memory until it is written through to the browser's storage.
        d.prefs->set_after_write([] { platform::page::sync_data(); });
        process_state().prefs = d.prefs.get();

        if (d.options.seed)
            Random::shared().seed(*d.options.seed);
        set_reduced_motion(d.options.reduced_motion || platform::page::prefers_reduced_motion());
        d.tasks = std::make_unique<Tasks>();
        process_state().tasks = d.tasks.get();

        platform::Config config;
        config.headless = d.options.headless;
        config.width = d.options.width > 0
                           ? d.options.width
                           : (d.options.headless ? default_headless_width : default_window_width);
        config.height = d.options.height > 0
                            ? d.options.height
                            : (d.options.headless ? default_headless_height : default_window_height);
        config.fit_to_display = d.options.width <= 0 && !d.options.headless;
        config.window_state_file = data_dir / "window.json";
        config.title = d.info.window_title;
        config.app_id = d.info.desktop_id;
        d.platform = platform::Platform::create(config);
        if (!d.info.regular_font.empty())
            d.platform->renderer().set_fonts(
                root / d.info.regular_font,
                root / (d.info.bold_font.empty() ? d.info.regular_font : d.info.bold_font));
        audio::open(d.options.headless);
        // After the platform and audio, whose start-up may install handlers of their own. A page
        // gets no signals (and has no threads to watch for them).
        if (!platform::page::in_browser())
            d.stop = std::make_unique<StopSignals>([p = d.platform.get()] { p->wake(); });

        d.world = std::make_unique<World>(*d.resources);
        process_state().world = d.world.get();
        d.ui = std::make_unique<UiSystem>(*d.world, *d.platform);

        d.services.platform = d.platform.get();
        d.services.world = d.world.get();
        d.services.parental_gate = d.options.parental_gate;
        d.services.data_dir = data_dir;
        d.services.cache_dir =
            d.options.cache_dir.empty() ? platform::cache_folder(d.info.name) : d.options.cache_dir;
        app::detail::install(&d.services);

        if (commands) {
            if (d.options.script)
                d.commands = std::make_unique<automation::ScriptFile>(*d.options.script);
            else if (platform::page::in_browser())
                d.commands = std::make_unique<automation::PageCommands>();
            else if (d.options.headless)
                d.commands = std::make_unique<automation::BlockingStdin>(d.stop ? d.stop->notify_fd() : -1);
            else
                d.commands =
                    std::make_unique<automation::ThreadedStdin>([p = d.platform.get()] { p->wake(); });
            automation::Host host{*d.world,
                                  *d.ui,
                                  *d.platform,
                                  *d.prefs,
                                  [this] { return m_impl->frames; },
                                  [this] {
                                      // A change made after the last frame's drawing (a destruction
                                      // at its end) is drawn now, so the capture shows what is there.
                                      if (m_impl->ui->draw(!m_impl->drawn_once))
                                          m_impl->drawn_once = true;
                                  },
                                  [] { app::quit(); }};
            d.automation = std::make_unique<automation::Automation>(std::move(host), *d.replies);
        }

        if (!d.options.headless)
            d.start_access();

        check_first_scene(*d.resources, d.info.first_scene, search.looked.back());
        d.world->load_scene(d.info.first_scene);
    } catch (...) {
        m_impl->shut_down();
        throw;
    }
    process_state().engine = this;
}

Engine::~Engine() {
    if (process_state().engine == this)
        process_state().engine = nullptr;
    m_impl->shut_down();
}

Engine* Engine::current() {
    return process_state().engine;
}

const Options& Engine::options() const {
    return m_impl->options;
}
World& Engine::world() {
    return *m_impl->world;
}
Resources& Engine::resources() {
    return *m_impl->resources;
}
Prefs& Engine::prefs() {
    return *m_impl->prefs;
}
Tasks& Engine::tasks() {
    return *m_impl->tasks;
}
Random& Engine::random() {
    return Random::shared();
}

void Engine::frame(double dt) {
    auto& d = *m_impl;
    World& world = *d.world;
    ++d.frames;
    world.impl().set_time(world.time() + dt);
    const float step = static_cast<float>(dt);
    // Each step is guarded on its own: a failure in one is logged and the frame goes on.
    // What the last frame's press asked to have ready is loaded first: the press is on screen
    // already, and the screen its tap opens (this frame or a later one) finds it loaded.
    if (Resources::WarmStep::asked(*d.resources))
        guarded("engine: warm", [&] { d.warmed = Resources::WarmStep::load(*d.resources); });
    guarded("engine: scene load", [&] { world.impl().apply_scene_load(); });
    input::detail::begin_frame();
    guarded("engine: input", [&] {
        for (const auto& event : d.platform->poll_events())
            guarded("engine: input event", [&] { d.handle_event(event); });
    });
    guarded("engine: taps", [&] { d.ui->deliver_clicks(); });
    guarded("engine: update", [&] { world.impl().start_and_update(); });
    bool moving = false;
    guarded("engine: animators", [&] { moving = world.impl().advance_animators(step); });
    guarded("engine: timers", [&] { world.impl().advance_timers(step); });
    guarded("engine: ui", [&] { moving = d.ui->advance(step) || moving; });
    d.moving = moving;
    bool drew = false;
    guarded("engine: draw", [&] {
        // A scene asked for during this frame replaces the current one at the start of the next:
        // this frame's picture of the old scene would only be drawn over at once. What changed
        // stays marked, so a capture before the next frame still draws what is there.
        if (world.impl().scene_load_pending())
            return;
        drew = d.ui->draw(!d.drawn_once);
        if (drew)
            d.drawn_once = true;
    });
    guarded("engine: tasks", [&] { resume_end_of_frame(*d.tasks); });
    guarded("engine: destroy", [&] { world.impl().flush_destroyed(); });
    guarded("engine: sound output", [] { audio::keep_up(); });
    if (d.access)
        guarded("engine: accessibility", [&] { d.access->after_frame(drew); });
    if (!d.warmed.empty()) {
        // In a page, the pictures warmed for a tap also get their textures while the finger is
        // still down: making one hands its pixels to the browser's drawing, work the frame the
        // tap opens would otherwise do before it can show. Not once the tap or a cancelled
        // press is over (the pictures may go unused), nor on a desktop's renderer, which
        // makes them only for the pictures a frame shows.
        if (platform::page::in_browser() && d.ui->pointer_held() && !world.impl().scene_load_pending())
            guarded("engine: warm textures", [&] {
                for (const auto& asset : d.warmed)
                    if (const auto* sprite = dynamic_cast<const Sprite*>(asset.get()))
                        d.platform->renderer().prepare(*sprite);
            });
        d.warmed.clear();
    }
    // Once no tap can follow and the screen a tap asked for is built, what was loaded for it
    // is held only by whoever uses it.
    if (!Resources::WarmStep::asked(*d.resources) && !d.ui->pointer_held() &&
        !world.impl().scene_load_pending())
        Resources::WarmStep::release(*d.resources);
}

int Engine::run() {
    auto& d = *m_impl;
    if (platform::page::in_browser() && !d.options.headless)
        return d.run_browser(*this);
    if (d.automation && d.options.headless)
        return d.run_synchronous(*this);
    return d.options.headless ? d.run_headless(*this) : d.run_window(*this);
}

void Engine::Impl::start_access() {
    const auto activate = [this](const std::string& path) {
        if (access)
            access->activate(path);
    };
    if (platform::page::in_browser()) {
        platform::page::on_access_activate(activate);
        access =
            std::make_unique<access::Publisher>(*world, *ui, *platform, nullptr, [](const std::string& tree) {
                platform::page::show_access_tree(tree);
            });
        return;
    }
    auto bridge = access::DesktopBridge::start(
        info.window_title, info.window_title, // the app is known by the name it shows
        {[p = platform.get()] { p->wake(); }, activate, [p = platform.get()] { return p->window_origin(); }});
    if (bridge)
        access = std::make_unique<access::Publisher>(*world, *ui, *platform, std::move(bridge));
}

// Headless with commands: the clock moves only while a command asks for frames.
int Engine::Impl::run_synchronous(Engine& engine) {
    engine.frame(0.0);
    while (!quitting()) {
        if (automation->busy()) {
            engine.frame(headless_step);
            automation->after_frame();
            continue;
        }
        if (!take_commands(true) || (!automation->busy() && commands->ended()))
            break;
    }
    automation->abandon();
    return exit_status();
}

// Headless on its own: 1/60 s of app time a frame, kept in step with the wall clock, and asleep
// while nothing changes, moves or waits for a time.
int Engine::Impl::run_headless(Engine& engine) {
    double origin = platform::now_seconds(); // wall time at which app time was 0
    engine.frame(0.0);
    while (!quitting()) {
        engine.frame(headless_step);
        if (quitting())
            break;
        if (busy()) {
            wait_until(origin + world->time() + headless_step);
        } else if (auto next = next_wake()) {
            // Frames then run back to back until the app time of the wake-up is reached.
            wait_until(origin + world->time() + *next + wake_margin);
        } else {
            platform->wait_events(std::nullopt);
            origin = platform::now_seconds() - world->time();
        }
    }
    return exit_status();
}

// A window in real time; commands, when given, act between frames.
int Engine::Impl::run_window(Engine& engine) {
    double last = platform::now_seconds();
    double allowed_dt = max_frame_dt;
    engine.frame(0.0);
    while (true) {
        if (automation) {
            automation->after_frame();
            if (!take_commands(false) || (!automation->busy() && commands->ended()))
                break;
        }
        if (quitting())
            break;
        const double frame_start = last;
        if (world->impl().scene_load_pending()) {
            // The frame that builds the new scene runs at once: nothing was drawn in this one,
            // so the new scene is on screen as soon as it is built.
            allowed_dt = max_frame_dt;
        } else if (busy()) {
            wait_until(frame_start + frame_interval);
            allowed_dt = max_frame_dt;
        } else if (auto next = next_wake()) {
            platform->wait_events(*next + wake_margin);
            allowed_dt = std::max(max_frame_dt, *next + 2 * wake_margin);
        } else {
            platform->wait_events(std::nullopt);
            allowed_dt = max_frame_dt;
        }
        const double now = platform::now_seconds();
        engine.frame(std::min(now - last, allowed_dt));
        last = now;
    }
    if (automation)
        automation->abandon();
    return exit_status();
}

// In a page: the browser calls browser_turn() on its animation frames, and the call returns at
// once. The page cannot be quit (a page is closed, not ended), so a quit request is dropped.
int Engine::Impl::run_browser(Engine& engine) {
    browser_last = platform::now_seconds();
    engine.frame(0.0);
    platform::page::run_frames([this, &engine] { browser_turn(engine); });
    return 0;
}

void Engine::Impl::browser_turn(Engine& engine) {
    if (drawn_once && !first_frame_told) {
        first_frame_told = true;
        platform::page::first_frame_drawn();
    }
    if (automation) {
        automation->after_frame();
        take_commands(false);
    }
    if (services.quit) {
        log::write("engine: a page cannot be quit; it stays open");
        services.quit = false;
    }
    const double now = platform::now_seconds();
    if (!busy() && !platform->events_pending()) {
        auto next = next_wake();
        if (!next || now - browser_last + wake_margin < *next) {
            // Idle: no frame is drawn until an event, a command or the next timer wakes the page.
            platform::page::sleep_frames(
                next ? std::optional<double>(*next - (now - browser_last) + wake_margin) : std::nullopt);
            browser_allowed_dt = next ? std::max(max_frame_dt, *next + 2 * wake_margin) : max_frame_dt;
            if (!next)
                browser_last = -1; // the time asleep is not app time
            return;
        }
    }
    if (browser_last < 0)
        browser_last = now - frame_interval;
    engine.frame(std::min(now - browser_last, browser_allowed_dt));
    browser_last = now;
    browser_allowed_dt = max_frame_dt;
    if (world->impl().scene_load_pending()) {
        // The frame asked for another scene and drew nothing. As in a window, the frame that
        // builds it runs at once, in this same animation frame, so the page paints the new scene
        // next instead of waiting one more animation frame for it.
        if (automation) {
            automation->after_frame();
            take_commands(false);
        }
        const double later = platform::now_seconds();
        engine.frame(std::min(later - browser_last, max_frame_dt));
        browser_last = later;
    }
}

int run_main(int argc, const char* const* argv, AppInfo info, std::function<void()> before_shutdown) {
    const std::string program =
        argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : info.name;
    std::string error;
    auto options = Options::parse(argc, argv, error);
    if (!options) {
        std::cerr << program << ": " << error << "\n"
                  << "Try '" << program << " --help' for the options.\n";
        return 2;
    }
    if (options->help) {
        std::cout << Options::usage(program);
        return 0;
    }
    if (options->version) {
        std::cout << info.window_title << (info.version.empty() ? "" : " " + info.version) << "\n";
        return 0;
    }
    if (options->script && !std::ifstream(*options->script)) {
        std::cerr << program << ": cannot read the script " << options->script->string() << "\n";
        return 2;
    }
    // The engine looks again as it starts (and logs where it found them): the same places.
    if (const ResourceSearch search = find_resources(*options, info, executable_folder()); !search.found) {
        std::cerr << program << ": cannot find the app's resources; looked in:\n";
        for (const std::string& place : search.looked)
            std::cerr << "  " << place << "\n";
        std::cerr << "Name the folder with --resources DIR"
                  << (info.resources_variable.empty() ? "" : " or " + info.resources_variable) << ".\n";
        return 2;
    }
    if (platform::page::in_browser()) {
        try {
            // The page runs the frames after main() has returned, so the engine lives on the heap
            // for the page's lifetime. It is never shut down: closing a page ends it at once, and
            // whatever must last is saved when it changes.
            Engine* engine = new Engine(std::move(*options), std::move(info));
            return engine->run();
        } catch (const std::exception& e) {
            log::write(std::string("engine: cannot start: ") + e.what());
            platform::page::start_failed(e.what());
            return dynamic_cast<const StartRefused*>(&e) ? 2 : 1;
        }
    }
    try {
        Engine engine(std::move(*options), std::move(info));
        const int status = engine.run();
        if (before_shutdown)
            before_shutdown();
        return status;
    } catch (const StartRefused& e) {
        log::write(std::string("engine: cannot start: ") + e.what());
        return 2;
    } catch (const std::exception& e) {
        log::write(std::string("engine: cannot start: ") + e.what());
        return 1;
    }
}

} // namespace engine
