// The headless platform's event queue, its wake-up from another thread, and the services that
// have no system behind them headless.
#include "ui_test_support.h"

#include <cstdlib>
#include <thread>

namespace engine::test {
namespace {

using HeadlessPlatform = UiFixture;

// Only the type and position are set; the other fields keep the defaults of Event.
platform::Event event_of(platform::Event::Type type, float x = 0, float y = 0) {
    platform::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

TEST_F(HeadlessPlatform, InjectedEventsComeOutOnceInOrder) {
    EXPECT_TRUE(platform->headless());
    EXPECT_EQ(platform->width(), 360);
    EXPECT_EQ(platform->height(), 640);
    EXPECT_EQ(platform::Platform::current(), platform.get());
    platform->inject(event_of(platform::Event::Type::PointerDown, 1, 2));
    platform->inject(event_of(platform::Event::Type::PointerUp, 3, 4));
    platform->wait_events(std::nullopt); // events are waiting: returns at once
    // One poll hands over the whole queue, oldest first, and leaves it empty for the next poll.
    const auto events = platform->poll_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, platform::Event::Type::PointerDown);
    EXPECT_EQ(events[0].x, 1.0f);
    EXPECT_EQ(events[1].type, platform::Event::Type::PointerUp);
    EXPECT_EQ(events[1].y, 4.0f);
    EXPECT_TRUE(platform->poll_events().empty());
    platform->wait_events(0.01); // nothing comes: the timeout ends the wait
}

TEST_F(HeadlessPlatform, WakeFromAnotherThreadEndsAWaitWithoutTimeout) {
    // The thread holds a bare pointer to the platform, so it has to be joined while the fixture
    // still owns it. The short sleep gives the main thread time to be waiting already when the
    // wake comes.
    std::thread waker([p = platform.get()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        p->wake();
    });
    platform->wait_events(std::nullopt); // would hang without the wake
    // Joined before the ASSERT below: a failed ASSERT returns from the test, and destroying a
    // thread still joinable ends the whole process.
    waker.join();
    const auto events = platform->poll_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, platform::Event::Type::Wake);
}

TEST_F(HeadlessPlatform, ServicesWithoutASystem) {
    EXPECT_TRUE(platform->set_clipboard("Beat me!"));
    EXPECT_EQ(platform->clipboard(), "Beat me!");
    EXPECT_FALSE(platform->open_url("https://example.org/app"));
    EXPECT_EQ(log.count({"https://example.org/app", "not launched"}), 1u);

    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(platform::cache_folder("flashcards"), dir.path() / "flashcards");
    unsetenv("XDG_CACHE_HOME");
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const auto data = platform::data_folder("maker", "flashcards");
    unsetenv("XDG_DATA_HOME");
    // Asking for the data folder also creates it, whereas for the cache folder only the path is
    // compared.
    EXPECT_TRUE(std::filesystem::is_directory(data)) << data;
    // This counts on a trailing separator: from x/maker/flashcards/ the first parent_path drops
    // only the separator, the second drops flashcards, and maker is left.
    EXPECT_EQ(data.lexically_normal().parent_path().parent_path().filename(), "maker");
}

} // namespace
} // namespace engine::test
