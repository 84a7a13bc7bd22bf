// The resource loader: which paths name a file, sharing of loaded assets, and what asking for a
// template at a path that holds none gives.
#include "core_test_support.h"

#include "core/fixed_files.h"
#include "core/rethrowing_load.h"
#include "core/template_contents.h"
#include "engine/template.h"

namespace engine::test {
namespace {

// A second kind of asset, so that kinds can be told apart.
struct Note : Asset {
    // Loading a Note at "Notes/hello" reads Notes/hello.txt: callers leave the extension out and
    // the kind supplies it.
    static constexpr const char* extension = ".txt";
    std::string text;
};

// Adds a loader for notes and writes one template, one note, a path that holds both kinds, and a
// file just outside the root.
struct ResourcesTest : WorldFixture {
    ResourcesTest() {
        // The first line of the file picks the outcome: a note, a null result or an exception.
        // That lets a test reach each way a loader can end just by writing a text file.
        resources.add_loader(Note::extension, [](const std::filesystem::path& f) -> std::shared_ptr<Asset> {
            std::ifstream in(f);
            auto n = std::make_shared<Note>();
            std::getline(in, n->text);
            if (n->text == "undecodable")
                return nullptr;
            if (n->text == "throws")
                throw Error(f.string() + ": broken note");
            return n;
        });
        write_prefab("Tile", R"({"name": "Tile", "components": [{"type": "TestProbe", "label": "tile"}]})");
        dir.write("Notes/hello.txt", "hello");
        dir.write("Both/thing.txt", "a note");
        dir.write("Both/thing.json", R"({"name": "Thing"})");
        // Next to the root, not inside it.
        dir.write("../" + dir.path().filename().string() + "-outside.json", R"({"name": "Outside"})");
    }
    // The outside file lies beside the temporary folder, not in it, so it is removed here by name.
    ~ResourcesTest() override {
        std::filesystem::remove(dir.path().parent_path() /
                                (dir.path().filename().string() + "-outside.json"));
    }
};

TEST_F(ResourcesTest, PathsThatLeaveTheRootOrAreMalformedGiveNothing) {
    const std::string outside = "../" + dir.path().filename().string() + "-outside";
    // Shows that the file is really there, so a null result below means the path was refused and
    // not that nothing was found.
    ASSERT_TRUE(std::filesystem::exists(dir.path() / (outside + ".json")));
    // Several of these would reach Tile.json if handed straight to the file system, such as the
    // absolute path or "Prefabs//Tile". One asset has one accepted spelling, which also keeps it
    // from being loaded twice under two names.
    for (const std::string& path :
         {outside, std::string(""), (dir.path() / "Prefabs/Tile").string(),
          std::string("Prefabs/../Prefabs/Tile"), std::string("./Prefabs/Tile"), std::string("Prefabs//Tile"),
          std::string("Prefabs/Tile/"), std::string("Prefabs\\Tile"), std::string("prefabs/Tile"),
          std::string("Prefabs/Tile.json"), std::string("Prefabs")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(resources.load<Template>(path), nullptr);
        // The plain file lookup must refuse the same paths, not just the typed load.
        EXPECT_FALSE(resources.file(path, ".json"));
    }
    // The accepted spelling does load, so the refusals above are not caused by a broken fixture.
    EXPECT_NE(resources.load<Template>("Prefabs/Tile"), nullptr);
}

TEST_F(ResourcesTest, AssetInUseIsSharedAndFreedWhenTheLastUserGoes) {
    auto a = resources.load<Template>("Prefabs/Tile");
    // The free function must reach the same loader as the member call: both give the same object.
    auto b = load<Template>("Prefabs/Tile");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->resource_path(), "Prefabs/Tile");
    // One entry for two holders, listed with its extension, which keeps a note and a template at
    // the same path distinct.
    EXPECT_EQ(resources.alive(), (std::vector<std::string>{"Prefabs/Tile.json"}));
    a.reset();
    b.reset();
    EXPECT_TRUE(resources.alive().empty());
    // Released means reloaded from the file next time.
    write_prefab("Tile", R"({"name": "Renamed"})");
    // The file was rewritten after the last user let go, so this load must parse it again.
    EXPECT_EQ(document(*resources.load<Template>("Prefabs/Tile"))["name"], "Renamed");
}

TEST_F(ResourcesTest, UnusedTemplateStaysParsedUntilItsFileChanges) {
    // Kept as a raw pointer on purpose: a shared one would count as a user and hide whether the
    // cache alone keeps the template.
    const Template* first = resources.load<Template>("Prefabs/Tile").get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(resources.alive().empty()) << "kept by the cache alone, it is not in use";
    // The same address means the parsed template was handed out again.
    EXPECT_EQ(resources.load<Template>("Prefabs/Tile").get(), first);
    // Held while the file changes: the holder and the next load share the one in use.
    auto held = resources.load<Template>("Prefabs/Tile");
    write_prefab("Tile", R"({"name": "Renamed"})");
    // While someone holds the template, sharing comes before freshness: the load gives the held
    // object with its old contents. Only after the reset does the next load notice the changed
    // file.
    EXPECT_EQ(resources.load<Template>("Prefabs/Tile"), held);
    held.reset();
    EXPECT_EQ(document(*resources.load<Template>("Prefabs/Tile"))["name"], "Renamed");
}

// A page's packed resources never change: each file is looked for once, and what the first look
// found (or did not) is the answer from then on.
TEST_F(ResourcesTest, FixedFilesAreLookedForOnce) {
    Resources::FixedFiles::fix(resources);
    const auto tile = resources.file("Prefabs/Tile", ".json");
    ASSERT_TRUE(tile);
    EXPECT_FALSE(resources.file("Notes/later", ".txt"));
    const Template* first = resources.load<Template>("Prefabs/Tile").get();
    ASSERT_NE(first, nullptr);
    std::filesystem::remove(*tile);
    dir.write("Notes/later.txt", "later");
    EXPECT_EQ(resources.file("Prefabs/Tile", ".json"), tile);
    EXPECT_EQ(resources.load<Template>("Prefabs/Tile").get(), first)
        << "the kept template is not looked at again";
    EXPECT_FALSE(resources.file("Notes/later", ".txt"));
    EXPECT_EQ(resources.load<Note>("Notes/later"), nullptr);
    // Paths that leave the root still name nothing, and another kind is another file.
    EXPECT_FALSE(resources.file("Prefabs/../Prefabs/Tile", ".json"));
    EXPECT_FALSE(resources.file("Prefabs/Tile", ".txt"));
    ASSERT_NE(resources.load<Note>("Notes/hello"), nullptr);
    EXPECT_EQ(resources.load<Note>("Notes/hello")->text, "hello");
}

TEST_F(ResourcesTest, KindsAreToldApart) {
    // The path has a file, but only with the other kind's extension, so a typed load does not find
    // it.
    EXPECT_EQ(resources.load<Template>("Notes/hello"), nullptr) << "a note is no template";
    EXPECT_EQ(resources.load<Note>("Prefabs/Tile"), nullptr) << "a template is no note";
    ASSERT_NE(resources.load<Note>("Notes/hello"), nullptr);
    EXPECT_EQ(resources.load<Note>("Notes/hello")->text, "hello");
    // Any kind: tried in the order the loaders were registered (templates first).
    EXPECT_NE(std::dynamic_pointer_cast<Template>(resources.load("Both/thing")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Note>(resources.load("Notes/hello")), nullptr);
    // With no kind given, null comes back only when no registered loader has a file at the path.
    EXPECT_EQ(resources.load("Nothing/here"), nullptr);
}

TEST_F(ResourcesTest, FilesThatDoNotDecodeGiveNothing) {
    dir.write("Notes/bad.txt", "undecodable");
    dir.write("Notes/throws.txt", "throws");
    // The array is still open when the brace comes, and that brace is the first character of the
    // third line, hence 3:1 below.
    dir.write("Prefabs/Broken.json", "{\"name\": \"Broken\",\n \"children\": [\n}");
    EXPECT_EQ(resources.load<Note>("Notes/bad"), nullptr);
    EXPECT_EQ(resources.load<Note>("Notes/throws"), nullptr);
    EXPECT_EQ(resources.load<Template>("Prefabs/Broken"), nullptr);
    // The exception from the loader does not reach the caller. It becomes one log line and a null
    // result.
    EXPECT_EQ(log.count({"broken note"}), 1u) << log.joined();
    EXPECT_EQ(log.count({(dir.path() / "Prefabs/Broken.json").string() + ":3:1: does not parse"}), 1u)
        << log.joined();
}

// A caller that reports its own failures is told why on every attempt, with nothing logged, and
// shares what loads with every other caller; the others are still told once, in the log.
TEST_F(ResourcesTest, RethrowingLoadThrowsWhyOnEveryAttemptAndLogsNothing) {
    dir.write("Notes/bad.txt", "undecodable");
    dir.write("Notes/throws.txt", "throws");
    dir.write("Prefabs/Broken.json", "{\"name\": \"Broken\",\n \"children\": [\n}");
    const std::pair<std::string, std::string> failing[] = {
        {"Notes/throws", "broken note"},
        {"Notes/bad", (dir.path() / "Notes/bad.txt").string() + ": does not decode"},
        {"Prefabs/Broken", (dir.path() / "Prefabs/Broken.json").string() + ":3:1: does not parse"},
    };
    for (int attempt = 0; attempt < 2; ++attempt)
        for (const auto& [path, reason] : failing) {
            SCOPED_TRACE(path);
            try {
                if (path.starts_with("Notes/"))
                    Resources::RethrowingLoad::load<Note>(resources, path);
                else
                    Resources::RethrowingLoad::load<Template>(resources, path);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
            }
        }
    EXPECT_EQ(Resources::RethrowingLoad::load<Note>(resources, "Notes/missing"), nullptr);
    EXPECT_EQ(Resources::RethrowingLoad::load<Template>(resources, "../Prefabs/Tile"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.joined();

    EXPECT_EQ(resources.load<Template>("Prefabs/Broken"), nullptr);
    EXPECT_EQ(resources.load<Template>("Prefabs/Broken"), nullptr);
    EXPECT_EQ(resources.load<Note>("Notes/missing"), nullptr);
    EXPECT_EQ(log.count({"Broken.json:3:1: does not parse"}), 1u) << log.joined();
    EXPECT_EQ(log.count({"missing", "Notes/missing.txt"}), 1u) << log.joined();

    const auto tile = Resources::RethrowingLoad::load<Template>(resources, "Prefabs/Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(resources.load<Template>("Prefabs/Tile"), tile);
    EXPECT_EQ(tile->resource_path(), "Prefabs/Tile");
}

// Whatever makes a JSON file fail to parse, the log names its file, line and column.
TEST_F(ResourcesTest, JsonThatDoesNotParseIsLoggedWithFileLineAndColumn) {
    struct Case {
        const char* what;
        const char* text;
        const char* where; // line:column
        const char* reason;
    };
    // Columns count from 1 and a tab counts as one. A number that overflows is reported where it
    // starts: after two spaces, "v", a colon and a space, 1e400 starts at column 8. A syntax error
    // is reported at the character that does not fit: tru takes columns 8 to 10, so the space at
    // 11. Text that ends early is reported one past its end: 11 characters give column 12.
    const Case cases[] = {
        {"a number too large for a double", "{\"name\": \"X\",\n  \"v\": 1e400}", "2:8", "number overflow"},
        {"a negative one in an array", "{\"name\": \"X\",\n \"v\": [1,\n\t-2e999 ]}", "3:2",
         "number overflow"},
        {"a syntax error", "{\"name\": \"X\",\n  \"v\": tru }", "2:11", "syntax error"},
        {"an unterminated string (the end of the file)", "{\"name\": \"X", "1:12", "syntax error"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a file of its own, Bad1 to Bad4, so none depends on what an earlier load
        // left behind.
        const std::string name = "Prefabs/Bad" + std::to_string(++n);
        dir.write(name + ".json", c.text);
        // Exactly one line is expected per case, so the lines of the case before must go first.
        log.clear();
        EXPECT_EQ(resources.load<Template>(name), nullptr);
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find((dir.path() / (name + ".json")).string() + ":" + c.where +
                                      ": does not parse"),
                  std::string::npos)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
}

// A file nested deeper than any scene, or far larger, is refused before it is parsed, with its
// place: each level would cost the parser and the check a level of their own.
TEST_F(ResourcesTest, FilesNestedTooDeepOrTooLargeAreRefusedBeforeTheyAreParsed) {
    // 300 nodes, each the only child of the one before (600 levels of arrays and objects), as
    // a whole and well-formed file.
    std::string nested = "{\"name\": \"N\"";
    for (int i = 0; i < 300; ++i)
        nested += ",\n \"children\": [{\"name\": \"N\"";
    for (int i = 0; i < 300; ++i)
        nested += "}]";
    nested += "}";
    // 128 levels of nodes is within the limit.
    std::string fine = "{\"name\": \"N\"";
    for (int i = 0; i < 127; ++i)
        fine += ", \"children\": [{\"name\": \"N\"";
    for (int i = 0; i < 127; ++i)
        fine += "}]";
    fine += "}";
    std::string huge =
        "{\"name\": \"X\", \"pad\": \"" + std::string(Template::max_template_file_bytes, ' ') + "\"}";
    struct Case {
        const char* what;
        std::string text;
        std::string piece; // of the one log line; empty when it loads
    };
    const Case cases[] = {
        {"600 levels of nodes", nested, ":129:15: nested deeper than 256 levels"},
        {"a million [", std::string(1'000'000, '['), ":1:257: nested deeper than 256 levels"},
        {"brackets in strings do not count", "{\"name\": \"" + std::string(5000, '[') + "\"}", ""},
        {"128 levels of nodes", fine, ""},
        {"larger than a scene file may be", huge,
         ": is " + std::to_string(huge.size()) + " bytes, larger than a scene or template file may be"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Prefabs/Deep" + std::to_string(++n);
        dir.write(name + ".json", c.text);
        log.clear();
        const auto loaded = resources.load<Template>(name);
        if (c.piece.empty()) {
            EXPECT_NE(loaded, nullptr) << log.joined();
            continue;
        }
        EXPECT_EQ(loaded, nullptr);
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find((dir.path() / (name + ".json")).string() + c.piece), std::string::npos)
            << log.lines()[0];
    }
}

TEST_F(ResourcesTest, InstantiatingAPathWithoutATemplateIsAnEngineError) {
    dir.write("Flashcards/Animal/cat.txt", "a cat");
    write_scene("Home", R"({"objects": [{"name": "A"}]})");
    // Three ways to hold no template: a file of another kind, no file, and a path that leaves the
    // root. The load alone gives null for these, but instantiating must throw, with the path as
    // the caller wrote it.
    for (const char* path : {"Flashcards/Animal/cat", "Prefabs/Missing", "../Prefabs/Tile"}) {
        SCOPED_TRACE(path);
        try {
            world->instantiate(path);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(world->instantiate("Scenes/Home"), Error) << "a scene is not a template";
    // The failed calls must not leave an empty or half-built object in the world.
    EXPECT_TRUE(world->roots().empty());
    EXPECT_EQ(world->instantiate("Prefabs/Tile").name(), "Tile");
}

TEST_F(ResourcesTest, TemplateThatFailsToBuildLeavesNothingBehind) {
    // The good child comes before the bad one, so the tree has a valid part when the unknown type
    // is met. "Unheard" stands on the third line of the text, hence Bad.json:3.
    write_prefab("Bad",
                 "{\"name\": \"Bad\", \"children\": [\n {\"name\": \"Ok\", \"components\": [{\"type\": "
                 "\"TestProbe\", \"label\": \"ok\"}]},\n {\"name\": \"Worse\", \"components\": [{\"type\": "
                 "\"Unheard\"}]}]}");
    // Was there before the failure, so the checks below can tell clearing up the failed tree from
    // clearing the whole world.
    Object& keep = world->create_object("Keep");
    try {
        world->instantiate("Prefabs/Bad");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Bad.json:3: unknown component type \"Unheard\""),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(world->roots().size(), 1u);
    EXPECT_EQ(world->roots()[0], &keep);
    EXPECT_TRUE(journal().empty()) << "nothing of the failed tree woke";
}

} // namespace
} // namespace engine::test
