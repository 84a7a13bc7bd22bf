// How the app behaves when what it stands on is missing or goes away: a start without its first
// scene (the fixture app), the display going away under a window (the real app).
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::size_t count_of(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Without the scene it opens on, the app would show a blank window: it refuses to start, with
// one message naming what is missing and the resource folder in use, and exit status 2.
TEST(Start, RefusesWithoutItsFirstScene) {
    struct Case {
        const char* what;
        const char* main_json; // Scenes/Main.json, or null for none
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {"no scene file", nullptr, {"no Main scene", "Scenes/Main.json is missing", "(--resources)"}},
        {"a scene that does not parse",
         "{\"objects\": [\n {\"name\": \"A\", \"x\": 1e400}]}",
         {"the Main scene does not load", "Scenes/Main.json:2:21: does not parse", "(--resources)"}},
        {"a template in its place",
         "{\"name\": \"Panel\"}",
         {"the Main scene does not load", "not a scene file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = e2e::Driver::make_temp_folder();
        const auto resources = folder / "resources";
        std::filesystem::create_directories(resources / "Scenes");
        if (c.main_json)
            std::ofstream(resources / "Scenes" / "Main.json") << c.main_json;
        const auto log = folder / "run.log";
        const auto result = e2e::Driver::run(E2E_FIXTURE_APP,
                                             {"--headless", "--resources", resources.string(), "--data-dir",
                                              (folder / "data").string(), "--cache-dir",
                                              (folder / "cache").string(), "--log", log.string()},
                                             {}, std::chrono::milliseconds(30'000));
        EXPECT_EQ(result.exit_status, 2) << result.err;
        EXPECT_EQ(count_of(result.err, "cannot start"), 1u) << result.err;
        for (const std::string& piece : c.wanted)
            EXPECT_NE(result.err.find(piece), std::string::npos) << piece << " in:\n" << result.err;
        EXPECT_NE(result.err.find(resources.string()), std::string::npos) << result.err;
        EXPECT_EQ(count_of(read_text(log), "cannot start"), 1u) << "the --log file has it too";
        EXPECT_EQ(result.out, "");
        std::filesystem::remove_all(folder);
    }
}

// One run per data folder: a second run on the folder says so and exits 1, while the first goes
// on; a run with a folder of its own is unaffected, and the folder is free again once the first
// run ends, however it ends.
TEST(SingleInstance, ASecondRunOnTheSameDataFolderRefusesToStart) {
    e2e::Driver::Config config;
    config.binary = E2E_FIXTURE_APP;
    config.args = {"--headless", "--automation"};
    e2e::Driver first(config);
    ASSERT_EQ(first.send("set-pref shape_key 4")["ok"], true);
    const auto log = first.folder() / "second.log";
    auto second_run = [&](const std::filesystem::path& data) {
        return e2e::Driver::run(E2E_FIXTURE_APP,
                                {"--headless", "--script", "/dev/null", "--data-dir", data.string(),
                                 "--cache-dir", (first.folder() / "cache2").string(), "--log", log.string()});
    };
    const auto second = second_run(first.data_dir());
    EXPECT_EQ(second.exit_status, 1) << second.err;
    EXPECT_EQ(count_of(second.err, "another run of the app"), 1u) << second.err;
    for (const std::string& piece : std::vector<std::string>{"(process " + std::to_string(first.pid()) + ")",
                                                             first.data_dir().string(), "--data-dir"})
        EXPECT_NE(second.err.find(piece), std::string::npos) << piece << " in:\n" << second.err;
    EXPECT_EQ(count_of(read_text(log), "another run of the app"), 1u);

    const auto own = second_run(first.folder() / "own-data");
    EXPECT_EQ(own.exit_status, 0) << own.err;
    EXPECT_EQ(first.send("prefs")["prefs"], nlohmann::json({{"shape_key", 4}})) << "the first run goes on";

    // Killed, the first run lets go of the folder.
    first.kill();
    const auto after = second_run(first.data_dir());
    EXPECT_EQ(after.exit_status, 0) << after.err;
}

#ifdef FLASHCARDS_BINARY

// A store cut short by a crash keeps what the user chose: the app starts on what can still be
// read (not asking to rate again, effects still off), keeps the damaged file aside, and a start
// that changes nothing writes nothing.
TEST(DamagedStore, TheAppStartsOnWhatCanStillBeRead) {
    const auto folder = e2e::Driver::make_temp_folder();
    std::filesystem::create_directories(folder / "data");
    const std::string cut =
        R"({"KEY_ALREADY_RATE_US":1,"KEY_RATE_US_COUNT":7,"KEY_SOUND_EFFECT":0,"KEY_BG_MUS)";
    std::ofstream(folder / "data" / "prefs.json") << cut;
    {
        e2e::Driver app(e2e::app_config(), folder);
        e2e::ok(app, "frames 5");
        EXPECT_EQ(e2e::ok(app, "prefs")["prefs"], nlohmann::json({{"KEY_ALREADY_RATE_US", 1},
                                                                  {"KEY_RATE_US_COUNT", 7},
                                                                  {"KEY_SOUND_EFFECT", 0},
                                                                  {"KEY_BG_MUSIC", 1}}));
        EXPECT_EQ(e2e::text_at(e2e::ok(app, "dump"), "Canvas/Header/BtnEffects/State"), "OFF");
        EXPECT_EQ(count_of(app.log(), "is corrupt"), 1u) << app.log();
        EXPECT_NE(app.log().find("3 values recovered"), std::string::npos) << app.log();
        e2e::ok(app, "quit");
        EXPECT_EQ(app.finish(), 0);
        app.keep_folder();
    }
    EXPECT_EQ(read_text(folder / "data" / "prefs.json.corrupt"), cut);
    // The next start finds a whole file and changes nothing: the file is not written.
    const std::string whole = read_text(folder / "data" / "prefs.json");
    const auto written = std::filesystem::last_write_time(folder / "data" / "prefs.json");
    {
        e2e::Driver again(e2e::app_config(), folder);
        e2e::ok(again, "frames 5");
        // The log holds both runs: the first one's line, and nothing new about the store.
        EXPECT_EQ(count_of(again.log(), "prefs:"), 1u) << again.log();
        e2e::ok(again, "quit");
        EXPECT_EQ(again.finish(), 0);
        again.keep_folder();
    }
    EXPECT_EQ(read_text(folder / "data" / "prefs.json"), whole);
    EXPECT_EQ(std::filesystem::last_write_time(folder / "data" / "prefs.json"), written);
    std::filesystem::remove_all(folder);
}

// A small file system of the test's own at a folder, to fill up as a full disk is (a tmpfs:
// mounting one takes root, so a test without it is skipped).
class SmallDisk {
  public:
    explicit SmallDisk(const std::filesystem::path& at)
        : m_at(at) {
        std::filesystem::create_directories(at);
        m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Takes every free block, in a file of its own.
    void fill() {
        const int fd = ::open((m_at / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        for (std::size_t size : {block.size(), std::size_t{1}})
            while (::write(fd, block.data(), size) > 0) {
            }
        ::close(fd);
    }
    void free() { std::filesystem::remove(m_at / "filler"); }

  private:
    std::filesystem::path m_at;
    bool m_mounted = false;
};

// The disk is full from the start: a damaged store stays whole and in its place until a
// new one can be written (a run killed meanwhile loses none of what was read from it), and
// values the disk refused are saved as the app quits once there is room again, the log saying so.
TEST(FullDisk, NoValueIsLostAndARefusedSaveIsMadeAtTheEnd) {
    const auto folder = e2e::Driver::make_temp_folder();
    {
        SmallDisk disk(folder / "data");
        if (!disk.mounted()) {
            std::filesystem::remove_all(folder);
            GTEST_SKIP() << "cannot mount a small tmpfs here (it takes root)";
        }
        const std::string cut =
            R"({"KEY_ALREADY_RATE_US":1,"KEY_RATE_US_COUNT":7,"KEY_SOUND_EFFECT":0,"KEY_BG_MUS)";
        std::ofstream(folder / "data" / "prefs.json") << cut;
        const nlohmann::json salvaged = {
            {"KEY_ALREADY_RATE_US", 1}, {"KEY_RATE_US_COUNT", 7}, {"KEY_SOUND_EFFECT", 0}};
        {
            // The first start of a store saves the music's default: the disk refuses it.
            disk.fill();
            e2e::Driver app(e2e::app_config(), folder);
            app.keep_folder();
            e2e::ok(app, "frames 2");
            EXPECT_EQ(count_of(app.log(), "prefs: cannot save"), 1u) << app.log();
            EXPECT_EQ(read_text(folder / "data" / "prefs.json"), cut) << "the damaged file is where it was";
            app.kill(); // before the end could try again
        }
        {
            e2e::Driver app(e2e::app_config(), folder);
            app.keep_folder();
            e2e::ok(app, "frames 2");
            nlohmann::json prefs = e2e::ok(app, "prefs")["prefs"];
            EXPECT_EQ(prefs.value("KEY_BG_MUSIC", -1), 1);
            prefs.erase("KEY_BG_MUSIC");
            EXPECT_EQ(prefs, salvaged) << app.log();
            e2e::ok(app, "tap Canvas/Header/BtnMusic");
            e2e::ok(app, "frames 1");
            EXPECT_EQ(e2e::ok(app, "prefs")["prefs"].value("KEY_BG_MUSIC", -1), 0);
            disk.free();
            e2e::ok(app, "quit");
            EXPECT_EQ(app.finish(), 0);
            EXPECT_EQ(count_of(app.log(), "saved again, as the app ends"), 1u) << app.log();
        }
        nlohmann::json stored =
            nlohmann::json::parse(read_text(folder / "data" / "prefs.json"), nullptr, false);
        EXPECT_EQ(stored.value("KEY_BG_MUSIC", -1), 0) << stored;
        stored.erase("KEY_BG_MUSIC");
        EXPECT_EQ(stored, salvaged);
        EXPECT_EQ(read_text(folder / "data" / "prefs.json.corrupt"), cut)
            << "kept aside once the new file was written";
    }
    std::filesystem::remove_all(folder);
}

// An X server of the test's own, on a display number it picks itself (-displayfd).
class OwnXvfb {
  public:
    OwnXvfb() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~OwnXvfb() { kill(); }
    const std::string& display() const { return m_display; }
    void kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

  private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The X server ends under a window on the cards screen (with its banner ad): the app ends with
// one log line (in --log too) and a non-zero status, its preferences whole, and nothing runs on
// after the display is gone (no sanitizer report of a static destructor on freed state).
TEST(DisplayLoss, EndsTheAppWithOneLineAndThePreferencesWhole) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    OwnXvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const auto folder = e2e::Driver::make_temp_folder();
    const auto log = folder / "run.log";
    e2e::Driver::Config config;
    config.binary = FLASHCARDS_BINARY;
    config.args = {"--automation", "--log", log.string()};
    config.env = {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"};
    e2e::Driver app(config);
    ASSERT_EQ(app.send("frames 5")["ok"], true);
    ASSERT_EQ(app.send("tap Canvas/Scroll View/Viewport/Content/FlashcardMenu[0]")["ok"], true);
    ASSERT_EQ(app.send("frames 10")["ok"], true);
    ASSERT_EQ(app.send("set-pref KEY_RATE_US_COUNT 7")["ok"], true);
    ASSERT_EQ(app.send("set-pref KEY_SOUND_EFFECT 0")["ok"], true);
    ASSERT_EQ(app.send("dump")["scene"], "Flashcards");
    const std::string prefs_before = read_text(app.data_dir() / "prefs.json");

    x.kill();
    for (int i = 0; i < 1000 && app.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(app.running()) << "the app runs on without its display:\n" << app.log();
    const int status = app.finish();
    EXPECT_NE(status, 0);
    EXPECT_LT(status, 128) << "it ended by a signal:\n" << app.log();
    const std::string err = app.log();
    EXPECT_EQ(count_of(err, "went away"), 1u) << err;
    EXPECT_NE(err.find("window: the display " + x.display() + " went away"), std::string::npos) << err;
    EXPECT_EQ(count_of(read_text(log), "went away"), 1u) << read_text(log);
    for (const char* report : {"Sanitizer", "runtime error", "X connection to"})
        EXPECT_EQ(err.find(report), std::string::npos) << report << " in:\n" << err;
    EXPECT_EQ(read_text(app.data_dir() / "prefs.json"), prefs_before);
    const auto prefs = nlohmann::json::parse(prefs_before);
    EXPECT_EQ(prefs.value("KEY_RATE_US_COUNT", -1), 7);
    EXPECT_EQ(prefs.value("KEY_SOUND_EFFECT", -1), 0);
    std::filesystem::remove_all(folder);
}

#endif

} // namespace
