// The preference store: values survive a restart, a failed write never damages the stored file,
// and a damaged file is kept aside with one log line, giving a store of what can still be read.
#include "core_test_support.h"

#include "core/process_state.h"
#include "engine/prefs.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <future>
#include <map>
#include <sstream>
#include <thread>

namespace engine::test {
namespace {

// Runs the store against real files in a temporary folder and judges it by the bytes on disk, the
// values it reports and the captured log lines. Opening a second Prefs on the same path plays the
// part of a restart. Failures come from a table of Breakage entries, used in the order break,
// write, mend, check, because a broken folder or a lowered limit would also disturb the checks.
// The later tests plant damaged, odd or stale files before the store opens, or let several threads
// write at once.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ways to make the disk refuse the store's writes, each with its mending.
struct Breakage {
    const char* what;
    // After false the test goes on to the next case without calling mend.
    std::function<bool()> break_it; // false: cannot be arranged for this user
    std::function<void()> mend;
};

// The lambdas copy both paths, since the returned vector outlives these locals. For
// "x/data/prefs.json" the folder is "x/data" and its parking place "x/data.away", a sibling, so a
// plain rename moves it there and back.
std::vector<Breakage> breakages(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const std::filesystem::path away = folder.string() + ".away";
    return {
        {"the folder is replaced by a file",
         [=] {
             // The stored file moves away whole with its folder, so its bytes can be compared
             // after mending. A regular file at the folder's path then makes opening anything
             // below it fail, even for root.
             std::filesystem::rename(folder, away);
             std::ofstream(folder) << "in the way";
             return true;
         },
         [=] {
             // The blocking file has to go first: a directory cannot be renamed onto a regular
             // file.
             std::filesystem::remove(folder);
             std::filesystem::rename(away, folder);
         }},
        {"the disk is full (a file-size limit below the store's size)",
         [] {
             // A write past the limit raises SIGXFSZ, which by default ends the process. With the
             // signal ignored, the write fails with an error that the store can handle.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // Only the soft limit drops, so the process may raise it again without privileges.
             // The key KEY_SOUND_EFFECT alone has 16 characters, so no store holding it fits into
             // 8 bytes.
             limit.rlim_cur = 8;
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         [] {
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // Raising the soft limit as far as the hard one needs no privilege. It comes before
             // the signal's default action returns, so that no write in between can end the
             // process.
             limit.rlim_cur = limit.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
        {"the folder is read-only",
         [=] {
             if (::geteuid() == 0)
                 return false; // root writes through permissions
             // The stored file stays readable, but no entry can be created, renamed or removed in
             // the folder. Overwriting the file in place would still be allowed, so this case
             // refuses a store that writes a new file beside the old one.
             std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
             return true;
         },
         [=] { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); }},
    };
}

// Matches ".tmp" anywhere in the name, as in "prefs.json.tmp-12-3". The folder must exist, because
// the iterator throws otherwise; callers therefore mend the disk first.
std::vector<std::filesystem::path> leftovers(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            out.push_back(entry.path());
    return out;
}

struct PrefsTest : ::testing::Test {
    TempDir dir;
    LogCapture log;
    // Built from dir, so it must stay declared after it. The "data" folder is not made here: a
    // store's first write has to create it.
    std::filesystem::path file = dir.path() / "data" / "prefs.json";
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        // The inner scope ends this store before the next one opens the file.
        Prefs p(file);
        EXPECT_FALSE(p.has_key("KEY_BG_MUSIC"));
        EXPECT_EQ(p.get_int("KEY_BG_MUSIC"), 0);
        // A default other than 0 tells a missing key from a stored 0.
        EXPECT_EQ(p.get_int("KEY_BG_MUSIC", -1), -1);
        p.set_int("KEY_BG_MUSIC", 1);
        p.set_int("KEY_RATE_US_COUNT", 19);
        p.set_int("KEY_RATE_US_COUNT", 20);
        // This key needs escaping in JSON. The value is the smallest int, written as a subtraction
        // because 2147483648 does not fit into an int literal.
        p.set_int("odd \"key\"/with\\chars", -2147483647 - 1);
        p.set_int("gone", 5);
        p.delete_key("gone");
    }
    Prefs again(file);
    EXPECT_EQ(again.get_int("KEY_BG_MUSIC"), 1);
    EXPECT_EQ(again.get_int("KEY_RATE_US_COUNT"), 20);
    EXPECT_EQ(again.get_int("odd \"key\"/with\\chars"), -2147483647 - 1);
    EXPECT_FALSE(again.has_key("gone"));
    // The first store found no file at all, which is an ordinary first start and not worth a log
    // line.
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_TRUE(leftovers(file.parent_path()).empty()) << "no temporary file is left behind";
}

TEST_F(PrefsTest, FailedWriteKeepsTheOldFileWholeAndTheValueInMemory) {
    for (const Breakage& b : breakages(file)) {
        SCOPED_TRACE(b.what);
        // Each case starts without a stored file, so the first set_int must create both folder and
        // file.
        std::filesystem::remove_all(file.parent_path());
        Prefs p(file);
        p.set_int("KEY_SOUND_EFFECT", 1);
        const std::string before = read_file(file);
        ASSERT_FALSE(before.empty());
        if (!b.break_it()) {
            std::cout << "skipped case (cannot be arranged for this user): " << b.what << "\n";
            continue;
        }
        log.clear();
        p.set_int("KEY_SOUND_EFFECT", 0);
        // The result is kept and the disk mended before anything is checked: read_file needs the
        // folder back, and the file-size limit holds for the whole process, including test output
        // sent to a file.
        const bool saved = p.saved();
        b.mend();
        EXPECT_FALSE(saved);
        EXPECT_EQ(read_file(file), before) << "the stored file is untouched";
        EXPECT_EQ(p.get_int("KEY_SOUND_EFFECT"), 0) << "the new value stays in memory";
        EXPECT_EQ(log.count({"prefs: cannot save", file.string()}), 1u) << log.joined();
        EXPECT_EQ(Prefs(file).get_int("KEY_SOUND_EFFECT"), 1) << "a restart reads the old, whole file";
        EXPECT_TRUE(leftovers(file.parent_path()).empty()) << "no temporary file is left behind";
    }
}

TEST_F(PrefsTest, RefusedWritesAreLoggedWhenTheyStartAndWhenTheyEnd) {
    Prefs p(file);
    p.set_int("KEY_RATE_US_COUNT", 1);
    // The first entry swaps the folder for a file, which works for every user, so this test needs
    // no skipping.
    const Breakage b = breakages(file).front();
    ASSERT_TRUE(b.break_it());
    // Counts 2 to 5 are four refused writes and the repeated 5 makes a fifth, yet they share one
    // log line.
    for (int count = 2; count <= 5; ++count)
        p.set_int("KEY_RATE_US_COUNT", count);
    p.set_int("KEY_RATE_US_COUNT", 5); // the same value again: still unsaved, so tried again
    EXPECT_EQ(log.count({"prefs: cannot save"}), 1u) << log.joined();
    b.mend();
    // Memory already holds 5, so this writes only because the store still counts as unsaved.
    // Success ends the spell of refusals.
    p.set_int("KEY_RATE_US_COUNT", 5);
    EXPECT_TRUE(p.saved());
    EXPECT_EQ(log.count({"prefs:", "saved again"}), 1u) << log.joined();
    // One line for the start of the refusals and one for their end.
    EXPECT_EQ(log.lines().size(), 2u) << log.joined();
    EXPECT_EQ(Prefs(file).get_int("KEY_RATE_US_COUNT"), 5);
    // And a second spell of refusals is reported again.
    ASSERT_TRUE(b.break_it());
    // The log was not cleared, so the new spell brings the count from 1 to 2.
    p.set_int("KEY_RATE_US_COUNT", 6);
    b.mend();
    EXPECT_EQ(log.count({"prefs: cannot save"}), 2u) << log.joined();
}

TEST_F(PrefsTest, ASetThatChangesNothingWritesNothing) {
    const std::string stored = R"({"KEY_BG_MUSIC":1,"KEY_SOUND_EFFECT":0})";
    dir.write("data/prefs.json", stored);
    Prefs p(file);
    p.set_int("KEY_BG_MUSIC", 1);
    p.set_int("KEY_SOUND_EFFECT", 0);
    // Deleting an absent key is no change either.
    p.delete_key("never stored");
    EXPECT_EQ(read_file(file), stored) << "the file was rewritten although nothing changed";
    // A real change must still reach the disk, so a store that had simply stopped writing would
    // fail here.
    p.set_int("KEY_SOUND_EFFECT", 1);
    EXPECT_EQ(Prefs(file).get_int("KEY_SOUND_EFFECT"), 1);
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndWhatCanBeReadIsRecovered) {
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, int> recovered;
    };
    // A pair counts once its value is complete: in the third case 12 is followed by a comma, while
    // the final 4 might be the start of 42. In the fourth, the escaped quote keeps "5," inside the
    // string, 1.5 and 99999999999 are no ints, and the later "dup" wins with 9. The binary text
    // passes its length because its first byte is zero, which would end a C string.
    const Case cases[] = {
        {"empty", "", {}},
        {"truncated in a key",
         R"({"KEY_ALREADY_RATE_US":1,"KEY_RATE_US_COUNT":7,"KEY_SOUND_EFFECT":0,"KEY_BG_MUS)",
         {{"KEY_ALREADY_RATE_US", 1}, {"KEY_RATE_US_COUNT", 7}, {"KEY_SOUND_EFFECT", 0}}},
        // The last number may have lost digits, so it is not trusted.
        {"truncated in a number",
         "{\n  \"a\": -3,\n  \"b \\\"q\\\"\": 12,\n  \"c\": 4",
         {{"a", -3}, {"b \"q\"", 12}}},
        {"strings, fractions and huge numbers among the pairs",
         R"({"s": "x\": 5,", "f": 1.5, "h": 99999999999, "ok": 2, "dup": 1, "dup": 9,)",
         {{"ok", 2}, {"dup", 9}}},
        {"not json", "KEY_BG_MUSIC=1\n", {}},
        {"binary", std::string("\x00\xff\x13\x37", 4), {}},
        {"wrong top level", "[1, 2, 3]", {}},
    };
    const std::filesystem::path kept = file.string() + ".corrupt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("data/prefs.json", c.text);
        log.clear();
        Prefs p(file);
        // Copied into a std::map so that the comparison does not depend on the order in which the
        // store iterates.
        const std::map<std::string, int> read(p.all().begin(), p.all().end());
        EXPECT_EQ(read, c.recovered);
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos);
        EXPECT_NE(log.lines()[0].find("corrupt"), std::string::npos);
        if (!c.recovered.empty()) {
            EXPECT_NE(log.lines()[0].find("recovered"), std::string::npos) << log.lines()[0];
        }
        // Setting what is already there writes nothing: the damaged file stays as it is.
        for (auto& [key, value] : c.recovered)
            p.set_int(key, value);
        EXPECT_EQ(read_file(file), c.text);
        // The first real write keeps the damaged file aside (replacing an older one) and makes a
        // good file of what was recovered and what is new.
        p.set_int("KEY_BG_MUSIC", 0);
        EXPECT_EQ(read_file(kept), c.text);
        Prefs again(file);
        // The default 7 shows that the 0 was really stored.
        EXPECT_EQ(again.get_int("KEY_BG_MUSIC", 7), 0);
        EXPECT_EQ(again.all().size(), c.recovered.size() + 1);
        for (auto& [key, value] : c.recovered)
            EXPECT_EQ(again.get_int(key), value) << key;
        // Neither moving the damaged file aside nor opening the new one adds a line.
        EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    }
}

TEST_F(PrefsTest, OnlyARegularFileIsReadOrReplaced) {
    struct Case {
        const char* what;
        const char* kind; // as the log names it
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a folder", "is a folder", [&] { return std::filesystem::create_directories(file); }},
        {"a FIFO", "is a FIFO", [&] { return ::mkfifo(file.c_str(), 0644) == 0; }},
        {"a link to a device", "is a device",
         [&] {
             if (!std::filesystem::exists("/dev/null"))
                 return false;
             std::filesystem::create_symlink("/dev/null", file);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case made; for a link, only the link itself is removed and not
        // its target.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        if (!c.make()) {
            std::cout << "skipped case (cannot be arranged here): " << c.what << "\n";
            continue;
        }
        // Looks at the link itself. Following it would report the device, and a replaced link
        // could go unnoticed.
        const auto type_before = std::filesystem::symlink_status(file).type();
        log.clear();
        // A FIFO with no writer holds a blocking open for ever: after a while a writer is opened
        // to let the store go on, and the test fails.
        auto opened = std::async(std::launch::async, [&] { return std::make_unique<Prefs>(file); });
        if (opened.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "opening the store blocked on " << c.what;
            // A writer releases a reader stuck in open, without which get() below would wait for
            // ever. O_NONBLOCK makes this call fail at once if nobody is reading.
            const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        auto p = opened.get();
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find(file.string() + " " + c.kind), std::string::npos) << log.lines()[0];
        EXPECT_EQ(log.lines()[0].find("corrupt"), std::string::npos) << log.lines()[0];
        // Two different values, so at least one of them is a change that the store would want to
        // write.
        p->set_int("KEY_SOUND_EFFECT", 0);
        p->set_int("KEY_SOUND_EFFECT", 1);
        EXPECT_EQ(p->get_int("KEY_SOUND_EFFECT"), 1) << "the value stays in memory";
        EXPECT_FALSE(p->saved());
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), type_before) << "it was replaced";
        EXPECT_EQ(log.lines().size(), 1u) << "logged once, when the store opened:\n" << log.joined();
        EXPECT_TRUE(leftovers(file.parent_path()).empty());
    }
}

// Two stores on one file, as two runs of the app on one data folder: each write has a temporary
// file of its own, so neither publishes the other's half-written file and no write is refused.
TEST_F(PrefsTest, TwoWritersOnOneFileNeverPublishAHalfWrittenStore) {
    // Puts a whole file in place first, so the reader does not meet a missing one.
    Prefs(file).set_int("start", 0);
    std::atomic<bool> done{false};
    std::atomic<int> refused{0};
    // Each writer has a store and a key of its own. The final values are not checked, only that no
    // write is refused and no read is torn.
    auto writer = [&](const char* key) {
        Prefs p(file);
        for (int i = 1; i <= 150; ++i) {
            p.set_int(key, i);
            refused += p.saved() ? 0 : 1;
        }
    };
    // Plain ints are enough: only the reader touches them until join() hands them back. The
    // refused count is atomic because both writers add to it.
    int reads = 0, torn = 0;
    std::thread reader([&] {
        while (!done) {
            const std::string text = read_file(file);
            ++reads;
            // With exceptions off, bad or empty text parses to a discarded value, which is no
            // object and so counts as torn.
            torn += nlohmann::json::parse(text, nullptr, false).is_object() ? 0 : 1;
        }
    });
    std::thread a(writer, "KEY_A"), b(writer, "KEY_B");
    a.join();
    b.join();
    // Must come before the reader's join, or its loop would not end.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(refused.load(), 0);
    EXPECT_TRUE(leftovers(file.parent_path()).empty());
}

TEST_F(PrefsTest, TemporaryFilesOfRunsThatDiedAreRemovedAtTheNextStart) {
    // A process that has ended: a child that exits at once.
    const pid_t dead = ::fork();
    // _exit skips the exit handlers and buffered output copied from the parent. The wait below
    // then reaps the child, since an unreaped process still holds its pid.
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The name carries the writer's pid and then a number. The three files differ in the pid: an
    // ended process, this one, and none at all.
    const auto stale = dir.write("data/prefs.json.tmp-" + std::to_string(dead) + "-3", "{\"half");
    const auto live =
        dir.write("data/prefs.json.tmp-" + std::to_string(::getpid()) + "-9", "{\"being written");
    const auto other = dir.write("data/prefs.json.tmp-notes", "not ours");
    Prefs p(file);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live)) << "a live writer's file is left alone";
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(PrefsTest, EntriesThatAreNotIntegersAreDroppedWithOneLine) {
    dir.write("data/prefs.json",
              R"({"good": 3, "text": "x", "fraction": 1.5, "huge": 99999999999, "list": []})");
    Prefs p(file);
    // The text is valid JSON, so nothing here counts as damage: four of the five entries are
    // dropped singly and "good" stays.
    EXPECT_EQ(p.all().size(), 1u);
    EXPECT_EQ(p.get_int("good"), 3);
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    for (const char* key : {"text", "fraction", "huge", "list"})
        EXPECT_NE(log.lines()[0].find(key), std::string::npos) << key;
}

TEST_F(PrefsTest, StoreWithoutAFileKeepsValuesInMemory) {
    // With an empty path there is nowhere to save, and the store does not complain about it.
    Prefs p{std::filesystem::path{}};
    p.set_int("a", 4);
    EXPECT_EQ(p.get_int("a"), 4);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, ShorthandsActOnTheCurrentStore) {
    Prefs p(file);
    process_state().prefs = &p;
    prefs::set_int("KEY_RATE_US_COUNT", 3);
    EXPECT_TRUE(prefs::has_key("KEY_RATE_US_COUNT"));
    EXPECT_EQ(prefs::get_int("KEY_RATE_US_COUNT"), 3);
    // The state holds a bare pointer to a local, so it is reset before p goes away. Without a
    // current store, reading gives the default 0, although the file holds 3.
    process_state().prefs = nullptr;
    EXPECT_EQ(prefs::get_int("KEY_RATE_US_COUNT"), 0);
    EXPECT_EQ(Prefs(file).get_int("KEY_RATE_US_COUNT"), 3);
}

} // namespace
} // namespace engine::test
