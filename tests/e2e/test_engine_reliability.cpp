// How the engine behaves when what it stands on is missing or goes away, through the fixture
// app: a start without its first scene.
#include "driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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
        {"a scene that does not parse", "{\"objects\": [\n {\"name\": \"A\", \"x\": 1e400}]}",
         {"the Main scene does not load", "Scenes/Main.json:2:21: does not parse", "(--resources)"}},
        {"a template in its place", "{\"name\": \"Panel\"}", {"the Main scene does not load", "not a scene file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = e2e::Driver::make_temp_folder();
        const auto resources = folder / "resources";
        std::filesystem::create_directories(resources / "Scenes");
        if (c.main_json)
            std::ofstream(resources / "Scenes" / "Main.json") << c.main_json;
        const auto log = folder / "run.log";
        const auto result = e2e::Driver::run(
            E2E_FIXTURE_APP,
            {"--headless", "--resources", resources.string(), "--data-dir", (folder / "data").string(), "--cache-dir",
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

} // namespace
