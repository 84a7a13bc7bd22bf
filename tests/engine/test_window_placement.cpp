// Where the desktop window opens: the largest portrait window for the screen, whether a saved
// window still fits, and the small file that keeps it.
#include "platform/window_placement.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <vector>

using engine::platform::WindowRect;

TEST(WindowPlacement, LargestPortraitWindowFitsTheUsableAreaWithItsTitleBar) {
    const struct {
        WindowRect usable;
        WindowRect window;
    } cases[] = {
        // A laptop screen: the old 540x960 would run off it.
        {{0, 0, 1366, 768}, {480, 48, 405, 720}},
        {{0, 0, 1920, 1080}, {676, 69, 567, 1008}},
        // A panel on top, and a second display to the right.
        {{1920, 27, 1920, 1053}, {2605, 98, 549, 976}},
        // A portrait screen narrower than its height allows: the width decides.
        {{0, 0, 600, 2000}, {3, 534, 594, 1056}},
        {{0, 0, 1024, 1024}, {242, 64, 540, 960}},
    };
    for (const auto& c : cases) {
        const WindowRect w = engine::platform::largest_portrait(c.usable);
        EXPECT_EQ(w, c.window) << c.usable.w << "x" << c.usable.h << ": " << w.x << "," << w.y << " " << w.w
                               << "x" << w.h;
        EXPECT_EQ(w.w * 16, w.h * 9);
        EXPECT_TRUE(engine::platform::still_fits(w, {c.usable}));
    }
}

TEST(WindowPlacement, SavedWindowIsKeptOnlyWhileItStillFitsADisplay) {
    const std::vector<WindowRect> displays{{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
    EXPECT_TRUE(engine::platform::still_fits({100, 40, 450, 700}, displays));
    EXPECT_TRUE(engine::platform::still_fits({1500, 60, 600, 1000}, displays)) << "on the second display";
    EXPECT_FALSE(engine::platform::still_fits({100, 40, 567, 1008}, displays)) << "taller than the laptop";
    EXPECT_FALSE(engine::platform::still_fits({1200, 40, 400, 700}, displays)) << "across two displays";
    EXPECT_FALSE(engine::platform::still_fits({-50, 40, 400, 700}, displays));
    EXPECT_FALSE(engine::platform::still_fits({100, 40, 100, 700}, displays)) << "too small to use";
    EXPECT_FALSE(engine::platform::still_fits({100, 40, 400, 700}, {})) << "no display";
}

TEST(WindowPlacement, StateFileRoundTripsAndADamagedOneIsIgnored) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "window.json";
    EXPECT_FALSE(engine::platform::read_window_state(file).has_value()) << "no file yet";
    ASSERT_TRUE(engine::platform::write_window_state(file, {12, -30, 450, 800}));
    EXPECT_EQ(engine::platform::read_window_state(file), (WindowRect{12, -30, 450, 800}));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "window.json.tmp"));
    for (const char* damaged :
         {"", "{\"x\":1,\"y\":2,\"width\":3}", "{\"x\":1,\"y\":2,\"width\":\"3\",\"height\":4}", "[1,2,3,4]",
          "{\"x\":1,\"y\":2,\"width\":1e12,\"height\":4}", "{\"x\":1,"}) {
        std::ofstream(file) << damaged;
        EXPECT_FALSE(engine::platform::read_window_state(file).has_value()) << damaged;
    }
    // A folder that cannot take the file: nothing written, no temporary left behind.
    EXPECT_FALSE(engine::platform::write_window_state(dir.path() / "missing" / "window.json", {0, 0, 9, 16}));
}

// The window file gets the care of the preference store: only a regular file of a few bytes is
// read, its open never blocks, and a write goes to a temporary file of its own, so a FIFO at
// either name holds neither the start nor the end and is never renamed into place.
TEST(WindowPlacement, OnlyASmallRegularFileIsReadAndAFifoHoldsNothing) {
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    const auto file = dir.path() / "window.json";
    // Runs `step` on a thread of its own; a step blocked on a FIFO is freed by opening its other end.
    auto without_blocking = [](const std::filesystem::path& fifo, auto step) {
        auto done = std::async(std::launch::async, step);
        std::vector<int> ends;
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "blocked on the FIFO " << fifo;
            for (const int flags : {O_RDONLY | O_NONBLOCK, O_WRONLY | O_NONBLOCK})
                ends.push_back(::open(fifo.c_str(), flags));
        }
        const auto result = done.get();
        for (const int fd : ends)
            if (fd >= 0)
                ::close(fd);
        return result;
    };

    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_FALSE(without_blocking(file, [&] { return engine::platform::read_window_state(file); }));
    EXPECT_EQ(log.count({"window:", file.string(), "is a FIFO"}), 1u) << log.joined();
    EXPECT_FALSE(without_blocking(file, [&] {
        return engine::platform::write_window_state(file, {1, 2, 300, 400});
    }));
    EXPECT_TRUE(std::filesystem::is_fifo(file)) << "the FIFO was replaced";
    std::filesystem::remove(file);

    const auto old_temp = dir.path() / "window.json.tmp";
    ASSERT_EQ(::mkfifo(old_temp.c_str(), 0644), 0);
    EXPECT_TRUE(without_blocking(old_temp, [&] {
        return engine::platform::write_window_state(file, {1, 2, 300, 400});
    }));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_TRUE(std::filesystem::is_fifo(old_temp));
    EXPECT_EQ(engine::platform::read_window_state(file), (WindowRect{1, 2, 300, 400}));

    // Much larger than a window file, or nested deep: ignored without reading it all.
    log.clear();
    std::ofstream(file) << std::string(50'000, '[');
    EXPECT_FALSE(engine::platform::read_window_state(file).has_value());
    EXPECT_EQ(log.count({"window:", file.string(), "larger than a window file may be"}), 1u) << log.joined();
    std::ofstream(file) << "{\"x\": " << std::string(1000, '[') << "}";
    EXPECT_FALSE(engine::platform::read_window_state(file).has_value());
}
