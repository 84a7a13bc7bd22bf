// The preference store: values survive a restart, a failed write never damages the stored file,
// and a damaged file gives an empty store with one log line.
#include "core_test_support.h"

#include "engine/prefs.h"

#include <unistd.h>

#include <sstream>

namespace engine::test {
namespace {

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PrefsTest : ::testing::Test {
    TempDir dir;
    LogCapture log;
    std::filesystem::path file = dir.path() / "data" / "prefs.json";
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        Prefs p(file);
        EXPECT_FALSE(p.has_key("KEY_BG_MUSIC"));
        EXPECT_EQ(p.get_int("KEY_BG_MUSIC"), 0);
        EXPECT_EQ(p.get_int("KEY_BG_MUSIC", -1), -1);
        p.set_int("KEY_BG_MUSIC", 1);
        p.set_int("KEY_RATE_US_COUNT", 19);
        p.set_int("KEY_RATE_US_COUNT", 20);
        p.set_int("odd \"key\"/with\\chars", -2147483647 - 1);
        p.set_int("gone", 5);
        p.delete_key("gone");
    }
    Prefs again(file);
    EXPECT_EQ(again.get_int("KEY_BG_MUSIC"), 1);
    EXPECT_EQ(again.get_int("KEY_RATE_US_COUNT"), 20);
    EXPECT_EQ(again.get_int("odd \"key\"/with\\chars"), -2147483647 - 1);
    EXPECT_FALSE(again.has_key("gone"));
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << "no temporary file is left behind";
}

TEST_F(PrefsTest, FailedWriteKeepsTheOldFileWholeAndTheValueInMemory) {
    struct Case {
        const char* what;
        std::function<bool()> break_it; // false: cannot be arranged here
    };
    const Case cases[] = {
        {"the temporary file's name is taken by a folder",
         [&] { return std::filesystem::create_directory(file.string() + ".tmp"); }},
        {"the disk is full",
         [&] {
             if (!std::filesystem::exists("/dev/full"))
                 return false;
             std::filesystem::create_symlink("/dev/full", file.string() + ".tmp");
             return true;
         }},
        {"the folder is read-only",
         [&] {
             if (::geteuid() == 0)
                 return false; // root writes through permissions
             std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::owner_exec);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(file.parent_path());
        Prefs p(file);
        p.set_int("KEY_SOUND_EFFECT", 1);
        const std::string before = read_file(file);
        ASSERT_FALSE(before.empty());
        if (!c.break_it()) {
            std::cout << "skipped case (cannot be arranged for this user): " << c.what << "\n";
            continue;
        }
        log.clear();
        p.set_int("KEY_SOUND_EFFECT", 0);
        std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
        EXPECT_EQ(read_file(file), before) << "the stored file is untouched";
        EXPECT_EQ(p.get_int("KEY_SOUND_EFFECT"), 0) << "the new value stays in memory";
        EXPECT_EQ(log.count({"prefs: cannot save", file.string()}), 1u) << log.joined();
        EXPECT_EQ(Prefs(file).get_int("KEY_SOUND_EFFECT"), 1) << "a restart reads the old, whole file";
        std::filesystem::remove(file.string() + ".tmp");
    }
}

TEST_F(PrefsTest, CorruptFileGivesAnEmptyStoreAndOneLogLine) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", "{\"KEY_BG_MUSIC\": 1,"},
        {"not json", "KEY_BG_MUSIC=1\n"},
        {"binary", std::string("\x00\xff\x13\x37", 4)},
        {"wrong top level", "[1, 2, 3]"},
    };
    for (auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        dir.write("data/prefs.json", text);
        log.clear();
        Prefs p(file);
        EXPECT_TRUE(p.all().empty());
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos);
        // The store works on: the next write makes a good file again.
        p.set_int("KEY_BG_MUSIC", 0);
        EXPECT_EQ(Prefs(file).get_int("KEY_BG_MUSIC", 7), 0);
    }
}

TEST_F(PrefsTest, EntriesThatAreNotIntegersAreDroppedWithOneLine) {
    dir.write("data/prefs.json", R"({"good": 3, "text": "x", "fraction": 1.5, "huge": 99999999999, "list": []})");
    Prefs p(file);
    EXPECT_EQ(p.all().size(), 1u);
    EXPECT_EQ(p.get_int("good"), 3);
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    for (const char* key : {"text", "fraction", "huge", "list"})
        EXPECT_NE(log.lines()[0].find(key), std::string::npos) << key;
}

TEST_F(PrefsTest, StoreWithoutAFileKeepsValuesInMemory) {
    Prefs p{std::filesystem::path{}};
    p.set_int("a", 4);
    EXPECT_EQ(p.get_int("a"), 4);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, ShorthandsActOnTheCurrentStore) {
    Prefs p(file);
    set_current_prefs(&p);
    prefs::set_int("KEY_RATE_US_COUNT", 3);
    EXPECT_TRUE(prefs::has_key("KEY_RATE_US_COUNT"));
    EXPECT_EQ(prefs::get_int("KEY_RATE_US_COUNT"), 3);
    set_current_prefs(nullptr);
    EXPECT_EQ(prefs::get_int("KEY_RATE_US_COUNT"), 0);
    EXPECT_EQ(Prefs(file).get_int("KEY_RATE_US_COUNT"), 3);
}

}
}
