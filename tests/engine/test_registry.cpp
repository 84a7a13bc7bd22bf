// Component types as files see them: every kind of field value, values of the wrong shape, and
// handlers called by name.
#include "core/field_value.h"
#include "core_test_support.h"

#include "engine/anim.h"
#include "engine/sprite.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include <nlohmann/json.hpp>

namespace engine::test {
namespace {

// Registers a test component under the name TestFields, wraps JSON values for it in a small
// prefab, instantiates that and inspects the component that comes out. The registry is shared by
// the whole process, so the fixture registers the type anew before each test. Shape errors surface
// as exceptions from build(), a missing sprite only as a log line, and handler calls as entries in
// calls or in the journal. The last test checks at compile time which types take part in the frame
// steps.
struct Fields : Component {
    int i = -1;
    float f = -1;
    bool b = false;
    std::string s;
    Vec2 v;
    Color c;
    ObjectHandle target;
    Ref<Probe> probe;
    std::vector<ObjectHandle> targets;
    std::vector<int> numbers;
    nlohmann::json raw;
    std::shared_ptr<Sprite> sprite;
    std::vector<std::string> calls;

    void OnClick() { calls.push_back("OnClick"); }
    void OnClickAnswer(int index) { calls.push_back("OnClickAnswer " + std::to_string(index)); }
};

struct RegistryTest : WorldFixture {
    // Registering before every test also undoes the one-field version that a test below leaves in
    // the registry.
    RegistryTest() {
        Registry::instance()
            .add<Fields>("TestFields")
            .field("i", &Fields::i)
            .field("f", &Fields::f)
            .field("b", &Fields::b)
            .field("s", &Fields::s)
            .field("v", &Fields::v)
            .field("c", &Fields::c)
            .field("target", &Fields::target)
            .field("probe", &Fields::probe)
            .field("targets", &Fields::targets)
            .field("numbers", &Fields::numbers)
            .field("raw", &Fields::raw)
            .field("sprite", &Fields::sprite)
            .handler("OnClick", &Fields::OnClick)
            .handler("OnClickAnswer", &Fields::OnClickAnswer);
    }
    Object& build(const std::string& fields) {
        write_prefab("F", R"({"name": "Root", "children": [
            {"name": "Panel", "components": [{"type": "TestProbe", "label": "p"}]},
            {"name": "Btn"}, {"name": "Btn"},
            {"name": "Holder", "components": [
              {"type": "TestFields", )" +
                              fields + R"(}]}]})");
        return world->instantiate("Prefabs/F");
    }
};

TEST_F(RegistryTest, EveryKindOfFieldIsParsed) {
    // Paths work with the root's name ("Root/Panel") and without it ("Panel"). "Btn" is the first
    // of that name and "Btn[1]" the second. 5.0 passes as an int because it has no fraction. The
    // colour's hex pairs are red, green, blue and alpha: ff, 80, 00, 40 give 255, 128, 0, 64.
    Object& root = build(R"("i": 3, "f": 2.5, "b": true, "s": "Cat", "v": [1.5, -2], "c": "#ff800040",
        "target": "Root/Panel", "probe": "Panel", "targets": ["Btn", "Btn[1]", ""], "numbers": [4, 5.0],
        "raw": {"any": [1, 2]}, "sprite": "")");
    const Fields& f = *root.find_path("Holder")->get_component<Fields>();
    EXPECT_EQ(f.i, 3);
    EXPECT_FLOAT_EQ(f.f, 2.5f);
    EXPECT_TRUE(f.b);
    EXPECT_EQ(f.s, "Cat");
    EXPECT_EQ(f.v, (Vec2{1.5f, -2}));
    EXPECT_EQ(f.c, (Color{255, 128, 0, 64}));
    EXPECT_EQ(f.target.get(), root.find_path("Panel"));
    EXPECT_EQ(f.probe.get(), root.find_path("Panel")->get_component<Probe>());
    ASSERT_EQ(f.targets.size(), 3u);
    EXPECT_EQ(f.targets[0].get(), root.find_path("Btn"));
    EXPECT_EQ(f.targets[1].get(), root.find_path("Btn[1]"));
    EXPECT_NE(f.targets[0], f.targets[1]);
    EXPECT_FALSE(f.targets[2]) << "an empty path is no object";
    EXPECT_EQ(f.numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(f.raw["any"][1], 2);
    // An empty sprite name means no sprite and, as the next check shows, is not reported.
    EXPECT_EQ(f.sprite, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.joined();

    // Colours written both ways.
    Object& again = build(R"("c": [1, 2, 3])");
    // With three numbers, alpha becomes 255.
    EXPECT_EQ(again.find_path("Holder")->get_component<Fields>()->c, (Color{1, 2, 3, 255}));
}

TEST_F(RegistryTest, MissingSpriteIsNullAndReportedWithFileAndLine) {
    // Unlike a value of the wrong shape, a missing sprite does not stop the build: the object
    // exists and one line names the place.
    Object& root = build(R"("sprite": "Flashcards/Animal/unicorn")");
    EXPECT_EQ(root.find_path("Holder")->get_component<Fields>()->sprite, nullptr);
    EXPECT_EQ(log.count({"F.json:5: sprite \"Flashcards/Animal/unicorn\" not found"}), 1u) << log.joined();
}

TEST_F(RegistryTest, ValueOfTheWrongShapeIsAnErrorNamingFieldFileAndLine) {
    // Each value misses by one rule: 3000000000 is above the largest int, 2147483647; "[1]" lacks
    // the second coordinate; "#12345" has an odd number of digits; 300 is above 255. Numbers do
    // not pass as bools or strings, nor strings as numbers.
    const std::pair<const char*, const char*> cases[] = {
        {"i", "1.5"},         {"i", "\"3\""},
        {"i", "3000000000"},  {"f", "\"x\""},
        {"b", "1"},           {"s", "3"},
        {"v", "[1]"},         {"v", "[1, \"y\"]"},
        {"c", "\"#12345\""},  {"c", "\"#gg0000\""},
        {"c", "[1, 2, 300]"}, {"target", "5"},
        {"numbers", "3"},     {"numbers", "[1, \"x\"]"},
        {"sprite", "7"},
    };
    for (auto& [field, value] : cases) {
        SCOPED_TRACE(std::string(field) + " = " + value);
        try {
            build(std::string("\n\"") + field + "\": " + value);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("F.json:6: TestFields." + std::string(field) + ": expected"),
                      std::string::npos)
                << what;
        }
    }
    // Each build threw, so any root found here would come from a failed one.
    EXPECT_TRUE(world->roots().empty()) << "no half-built tree is left";
}

TEST_F(RegistryTest, HandlersAreCalledByName) {
    Object& root = build(R"("i": 0)");
    Object& holder = *root.find_path("Holder");
    Fields& f = *holder.get_component<Fields>();
    const Registry& r = Registry::instance();
    EXPECT_TRUE(r.invoke(f, "OnClick", std::nullopt));
    EXPECT_TRUE(r.invoke(f, "OnClickAnswer", 2));
    // A handler that takes an int gets 0 when the caller has no argument to give.
    EXPECT_TRUE(r.invoke(f, "OnClickAnswer", std::nullopt));
    // An unknown name returns false and calls nothing, so the list below has three entries.
    EXPECT_FALSE(r.invoke(f, "OnClickNothing", std::nullopt));
    EXPECT_EQ(f.calls, (std::vector<std::string>{"OnClick", "OnClickAnswer 2", "OnClickAnswer 0"}));

    // send() reaches every component of the object that has the handler.
    holder.add_component<Probe>().label = "second";
    journal().clear();
    // The holder now carries Fields, which has no Ping, and a probe that does. One component with
    // the handler is enough for true.
    EXPECT_TRUE(r.send(holder, "Ping", std::nullopt));
    EXPECT_EQ(journal(), (std::vector<std::string>{"second.Ping"}));
    EXPECT_FALSE(r.send(holder, "Pong", std::nullopt));
}

TEST_F(RegistryTest, RegisteringAgainReplacesTheType) {
    Registry::instance().add<Fields>("TestFields").field("i", &Fields::i);
    EXPECT_EQ(registered_name(typeid(Fields)), "TestFields");
    const ComponentType* t = Registry::instance().find("TestFields");
    ASSERT_NE(t, nullptr);
    // The new registration starts with an empty field list instead of adding to the twelve from
    // the fixture.
    EXPECT_EQ(t->fields.size(), 1u);
    // Looking up by name and by type must lead to the same entry.
    EXPECT_EQ(Registry::instance().find(std::type_index(typeid(Fields))), t);
    EXPECT_EQ(world->create_object("X").add_component<Fields>().type_name(), "TestFields");
}

// An update() the registry cannot see from outside: it must still be called.
struct HiddenUpdate : Component {
  private:
    void update() override {}
};

TEST_F(RegistryTest, TypesAreToldApartByTheStepsTheyHaveOfTheirOwn) {
    // The frame steps leave out the types whose update() or animation is the empty default.
    static_assert(!detail::own_update<Fields>() && !detail::own_animate<Fields>());
    // A wrong answer in these checks stops the build, before any test runs.
    static_assert(detail::own_update<Probe>() && !detail::own_animate<Probe>());
    static_assert(!detail::own_update<Image>() && !detail::own_animate<Image>(), "a widget that only draws");
    static_assert(!detail::own_update<Button>() && detail::own_animate<Button>(), "a widget with advance()");
    static_assert(!detail::own_update<Animator>() && detail::own_animate<Animator>(), "its own animate()");
    static_assert(detail::own_update<HiddenUpdate>(), "what cannot be told is called");
    const ComponentType* probe = Registry::instance().find("TestProbe");
    ASSERT_NE(probe, nullptr);
    // The registered entry must carry the same answers as the compile-time checks gave for Probe.
    EXPECT_TRUE(probe->own_update);
    EXPECT_FALSE(probe->own_animate);
}

} // namespace
} // namespace engine::test
