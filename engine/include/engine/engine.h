#pragma once
#include "engine/math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
class Resources;
class Prefs;
class Tasks;
class Random;

// Command-line options (see --help).
struct Options {
    bool headless = false;
    bool automation = false;
    std::optional<std::filesystem::path> script;
    int width = 0, height = 0;           // 0: 540x960 in a window, 720x1280 headless
    std::filesystem::path data_dir;      // empty: the user's data folder for the app
    std::filesystem::path cache_dir;     // empty: the user's cache folder for the app
    std::filesystem::path resources_dir; // empty: the built-in resource root
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> log_file;
    std::string ad_fill = "all";
    bool parental_gate = true;   // --no-parental-gate turns it off
    bool reduced_motion = false; // fades in place of slides and bounces (also the page's setting)
    bool read_aloud = false;     // the app reads captions aloud as keyboard focus moves, for this run
    bool help = false;
    bool version = false;

    // Parses argv; on a bad option returns the message to print.
    static std::optional<Options> parse(int argc, const char* const* argv, std::string& error);
    static std::string usage(const std::string& program);
};

// Settings the app gives the engine.
struct AppInfo {
    std::string organisation = "flashcards";
    std::string name = "flashcards";
    std::string window_title = "Flashcards";
    std::string version;    // printed by --version after the window title
    std::string desktop_id; // the window's class / app id, the name of the app's desktop entry
    std::string first_scene = "Home";
    // Where the resource root is looked for when --resources is not given, in this order:
    std::string resources_variable;            // an environment variable naming the folder
    std::filesystem::path installed_resources; // relative to the real folder of the executable
    std::filesystem::path default_resources;   // the developer layout, used when it exists
    // The fonts of all texts, as paths under the resource root (empty: texts are not drawn).
    std::filesystem::path regular_font;
    std::filesystem::path bold_font;
};

// The outcome of looking for the resource root: the folder found, and every place looked at in
// order, each as "FOLDER (what named it)".
struct ResourceSearch {
    std::optional<std::filesystem::path> found;
    std::vector<std::string> looked;
};

// Looks for the resource root: --resources when given (and then nothing else), else the app's
// environment variable when set (and then nothing else), else `installed_resources` under
// `executable_folder` (skipped when that is empty), else `default_resources`. A place counts
// only when it is a folder.
ResourceSearch find_resources(const Options& options, const AppInfo& info,
                              const std::filesystem::path& executable_folder);
// The folder of this process's executable with every link resolved; empty when the system does
// not say.
std::filesystem::path executable_folder();

// The engine: owns the platform (window or headless surface, audio device), the world, the
// resources, the preference store, the tasks, the random generator and the services, and runs
// the frame loop:
//   1 apply a requested scene load; 2 read input and deliver taps; 3 start new components, then
//   update every active one; 4 advance animators (firing their events) and timed destructions;
//   5 lay out and draw, only when something changed or moves; 6 resume end-of-frame tasks;
//   7 carry out the destructions requested during the frame.
// When nothing changes and nothing moves the loop sleeps in the event wait.
class Engine {
  public:
    Engine(Options options, AppInfo info);
    ~Engine();

    // Runs until quit; returns the exit status (1 when a script command failed).
    int run();
    // One frame of dt seconds of app time.
    void frame(double dt);

    const Options& options() const;
    World& world();
    Resources& resources();
    Prefs& prefs();
    Tasks& tasks();
    Random& random();

    static Engine* current();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The whole of an app's main(): parses the options (a bad one or an unreadable --script is
// reported on standard error with exit status 2; --help prints the usage and --version the app's
// name and version on standard output and return 0), looks for the resource root (none found:
// the places looked at go to standard error, exit status 2), then runs an Engine with `info` and returns its
// exit status (1 when the engine cannot start). `before_shutdown`, when given, runs once after the run has
// ended and before the engine shuts down, while the world and every service are still up: the place for the
// app to free what it holds of theirs. It does not run when the engine never started. Types must be
// registered before.
int run_main(int argc, const char* const* argv, AppInfo info, std::function<void()> before_shutdown = {});

} // namespace engine
