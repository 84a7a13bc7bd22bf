// Where the resource root is looked for: the command line, the environment, beside the installed
// program, the source tree; the first one named outright is the only one tried.
#include "test_support.h"

#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace engine;
using testsupport::TempDir;

namespace {

// Lives in the process environment, which outlasts a test, so the tests that set it unset it again
// before they end.
constexpr const char* variable = "ENGINE_TEST_RESOURCES";

// A throwaway tree holding an installed prefix, a checkout and a spare folder. All four folders
// exist at first, and a test makes a place missing by deleting it.
struct Layout {
    TempDir dir;
    std::filesystem::path bin, installed, source, other;
    Layout() {
        bin = dir.path() / "prefix" / "bin";
        installed = dir.path() / "prefix" / "share" / "app" / "resources";
        source = dir.path() / "checkout" / "resources";
        other = dir.path() / "other";
        for (const auto& p : {bin, installed, source, other})
            std::filesystem::create_directories(p);
    }
    // The installed folder is given relative to the program's folder: from prefix/bin,
    // "../share/app/resources" leads to prefix/share/app/resources, which is the path in
    // installed.
    AppInfo info() const {
        AppInfo info;
        info.resources_variable = variable;
        info.installed_resources = "../share/app/resources";
        info.default_resources = source;
        return info;
    }
};

} // namespace

TEST(ResourceSearch, TakesTheFirstPlaceInOrderAndNeverFallsBackFromOneNamedOutright) {
    Layout at;
    // Never created, so naming it by option or variable must end the search with nothing found,
    // even though the later places exist.
    const auto missing = at.dir.path() / "missing";
    struct Case {
        const char* what;
        std::optional<std::filesystem::path> option, env;
        bool installed, source;
        std::optional<std::filesystem::path> found;
        // How many places the search should record: 1 when the first one tried settles it, 2 when
        // the installed folder is absent and the source tree is tried next.
        std::size_t looked;
    };
    // The order of the rows matters. They share one Layout and a deleted folder is not made again,
    // so rows that need a folder must come before the rows that remove it.
    const std::vector<Case> cases{
        {"--resources wins over all", at.other, at.source, true, true, at.other, 1},
        {"--resources missing: refused", missing, at.other, true, true, std::nullopt, 1},
        {"the variable wins over the layouts", std::nullopt, at.other, true, true, at.other, 1},
        {"the variable missing: refused", std::nullopt, missing, true, true, std::nullopt, 1},
        {"installed before the source tree", std::nullopt, std::nullopt, true, true, at.installed, 1},
        {"the source tree when not installed", std::nullopt, std::nullopt, false, true, at.source, 2},
        {"nothing anywhere", std::nullopt, std::nullopt, false, false, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options options;
        if (c.option)
            options.resources_dir = *c.option;
        // Overwrites or clears what the row before left, so that no row sees another's variable.
        c.env ? ::setenv(variable, c.env->c_str(), 1) : ::unsetenv(variable);
        if (!c.installed)
            std::filesystem::remove_all(at.installed);
        if (!c.source)
            std::filesystem::remove_all(at.source);
        const ResourceSearch search = find_resources(options, at.info(), at.bin);
        EXPECT_EQ(search.found, c.found);
        EXPECT_EQ(search.looked.size(), c.looked);
    }
    ::unsetenv(variable);
}

TEST(ResourceSearch, ListsEveryPlaceLookedAtWithWhatNamedIt) {
    Layout at;
    std::filesystem::remove_all(at.installed);
    std::filesystem::remove_all(at.source);
    ::setenv(variable, "", 1); // set but empty counts as not set
    const ResourceSearch search = find_resources(Options{}, at.info(), at.bin);
    ::unsetenv(variable);
    // Stops the test here on failure, as does the size check, so the indexing below stays in
    // range.
    ASSERT_FALSE(search.found);
    ASSERT_EQ(search.looked.size(), 2u);
    // The place is listed with its ".." folded away, not as bin/../share/app/resources.
    EXPECT_EQ(search.looked[0],
              at.installed.lexically_normal().string() + " (installed, beside the program)");
    EXPECT_EQ(search.looked[1], at.source.string() + " (the source tree)");
    // A plain file is not a resource folder.
    const auto file = at.dir.write("file", "x");
    // Both default folders are gone and the variable is unset, so only the option could give a
    // result.
    Options options;
    options.resources_dir = file;
    EXPECT_FALSE(find_resources(options, at.info(), at.bin).found);
}

TEST(ResourceSearch, TheExecutableFolderIsTheRealOne) {
    const std::filesystem::path folder = executable_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute());
    // canonical resolves links and dot parts, so the two are equal only if the folder came back
    // already resolved.
    EXPECT_EQ(folder, std::filesystem::canonical(folder));
}
