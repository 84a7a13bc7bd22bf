// What a screen reader is told of the screen: the tree read from the world (roles, names, states,
// what an open panel leaves out) and the publisher that taps what a screen reader activates.
#include "ui_test_support.h"

#include "access/access_tree.h"
#include "access/publisher.h"
#include "engine/input.h"
#include "engine/ui/accessible.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace engine::test {
namespace {

// A button with its label; `fields` go to the Button, `extra` adds components.
std::string button(const char* name, const char* label, const char* fields = "", const char* extra = "") {
    // Both `fields` and `extra` are pasted into the JSON as they stand, so a non-empty one must
    // begin with its own comma: `fields` lands inside the Button's braces, after its type, and
    // `extra` after the closing brace, as further entries of the components array. Nothing is
    // escaped, so a name or label must hold no quote or backslash.
    return std::string(R"({"name": ")") + name +
           R"(", "rect": {"size": [200, 80]}, "components": [{"type": "Image", "color": "#2EC4B6"}, {"type": "Button")" +
           fields + "}" + extra +
           R"(], "children": [{"name": "Label", "components": [{"type": "Text", "text": ")" + label +
           R"("}]}]})";
}

// A heading, buttons of every kind, pictures that do and do not say something, a hidden part, a
// list of 12 items in a viewport that shows three, and a panel that is not open yet.
std::string screen() {
    // The items share one name, so paths tell them apart by a zero-based index such as Item[4].
    // Each passes its own index to the Canvas's TapCounter when tapped, which lets a test see from
    // last_argument which item was hit.
    std::string rows;
    for (int i = 0; i < 12; ++i)
        rows += std::string(i ? "," : "") +
                R"({"name": "Item", "components": [{"type": "Image", "color": "#2EC4B6"},
            {"type": "Button", "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTapWith", "argument": )" +
                std::to_string(i) +
                R"(}]}], "children": [{"name": "Label", "components": [{"type": "Text", "text": "Item )" +
                std::to_string(i) + R"("}]}]})";
    // The list's numbers hang together: 12 cells of 100 with 11 gaps of 20 make the content's
    // height of 1420, and item i starts 120 * i below the top. In the 300-high viewport items 0
    // and 1 fit whole, item 2 (240 to 340) in part, and item 9 starts at 1080, well out of view.
    // Changing the cell size, the spacing or the count means changing the height too.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "background": "#FFF4E0"}, {"type": "TapCounter"}], "children": [
        {"name": "Title", "rect": {"pos": [0, 560], "size": [720, 100]},
         "components": [{"type": "Text", "text": "Animals"}, {"type": "Accessible", "role": "heading"}]},
        )" +
           button("BtnPlay", "Play") + "," + button("BtnClose", "X", R"(, "caption": "Close")") + "," +
           button(
               "BtnMusic", "Music", "",
               R"(, {"type": "Accessible", "role": "switch", "name": "Music", "description": "Background music"})") +
           R"(,
        {"name": "Decor", "components": [{"type": "Image", "color": "#FF8C42"}]},
        {"name": "Cat", "components": [{"type": "Image", "color": "#FF8C42"}, {"type": "Accessible", "role": "image", "name": "A cat"}]},
        {"name": "Secret", "components": [{"type": "Accessible", "role": "hidden"}],
         "children": [{"name": "Note", "components": [{"type": "Text", "text": "not for reading"}]}]},
        {"name": "Empty", "components": [{"type": "Text", "text": ""}]},
        {"name": "Scroll", "rect": {"pos": [0, -200], "size": [400, 300]},
         "components": [{"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport"}],
         "children": [{"name": "Viewport", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 0]},
                       "children": [{"name": "Content", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 1420]},
                                     "components": [{"type": "GridLayout", "cell_size": [360, 100], "spacing": [0, 20], "constraint_count": 1, "center_horizontally": true}],
                                     "children": [)" +
           rows + R"(]}]}]},
        {"name": "Panel", "active": false, "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
         "components": [{"type": "Image", "color": "#00000080"}],
         "children": [{"name": "Heading", "components": [{"type": "Text", "text": "Well done!"}, {"type": "Accessible", "role": "heading"}]},
                      )" +
           button("BtnOk", "OK") + R"(]}
    ]}]})";
}

// Every test starts from the same scene on a 720 by 1280 screen. The tree is a snapshot: tree()
// builds a new one at each call, so a test that changes the world has to call it again to see the
// change.
struct AccessTree : UiFixture {
    AccessTree() {
        open_screen(720, 1280);
        show_scene(screen());
    }
    access::Tree tree() { return access::build(*world, *ui); }
    // Throws for a missing path instead of returning null, so that the failure names the path and
    // callers can read fields straight away. The reference points into the tree passed in and
    // lasts no longer than that tree.
    const access::Node& node(const access::Tree& t, std::string_view path) {
        const access::Node* n = t.find(path);
        if (!n)
            throw Error("no node for " + std::string(path));
        return *n;
    }
    // The key goes straight to the UI, and a frame is run before returning, so a tree built next
    // already shows what the key did.
    void key(const char* name) {
        platform::Event e;
        e.type = platform::Event::Type::Key;
        e.key = name;
        ui->handle_event(e);
        ui_frame();
    }
};

TEST_F(AccessTree, EachThingOnScreenIsReadByItsRoleAndName) {
    const access::Tree t = tree();
    struct Case {
        const char* path;
        access::Role role;
        const char* name;
    };
    // The cases take their names from different places: Title has an Accessible with a role but no
    // name, so its text is read; Cat has no text, so its name comes from Accessible; Scroll has
    // neither and stays nameless.
    const Case cases[] = {
        {"Canvas/Title", access::Role::Heading, "Animals"},
        {"Canvas/BtnPlay", access::Role::Button, "Play"},   // by its label
        {"Canvas/BtnClose", access::Role::Button, "Close"}, // by its caption, not the "X" drawn
        {"Canvas/BtnMusic", access::Role::Switch, "Music"},
        {"Canvas/Cat", access::Role::Image, "A cat"},
        {"Canvas/Scroll", access::Role::ScrollPane, ""},
        {"Canvas/Scroll/Viewport/Content/Item[4]", access::Role::Button, "Item 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const access::Node& n = node(t, c.path);
        EXPECT_EQ(n.role, c.role);
        EXPECT_EQ(n.name, c.name);
    }
    EXPECT_EQ(node(t, "Canvas/BtnMusic").description, "Background music");
    // A button is one thing: its label is not read again after it.
    EXPECT_EQ(t.find("Canvas/BtnPlay/Label"), nullptr);
    // Decoration, a hidden part, an empty text and a panel that is not open are left out.
    for (const char* path : {"Canvas/Decor", "Canvas/Secret", "Canvas/Secret/Note", "Canvas/Empty",
                             "Canvas/Panel", "Canvas/Panel/BtnOk"})
        EXPECT_EQ(t.find(path), nullptr) << path;

    // Reading order is drawing order, and the list's items sit in the scroll pane.
    const auto& top = t.nodes[0].children;
    // Six parts directly under the canvas remain: Title, three buttons, Cat and Scroll. The
    // children are indices into t.nodes, not nodes, hence the lookup through t.nodes below.
    ASSERT_GE(top.size(), 6u);
    EXPECT_EQ(t.nodes[top[0]].path, "Canvas/Title");
    EXPECT_EQ(t.nodes[top[1]].path, "Canvas/BtnPlay");
    const access::Node& list = node(t, "Canvas/Scroll");
    // The items hang directly from the scroll pane: Viewport and Content get no nodes between
    // them. All 12 are there, those scrolled out of view included.
    ASSERT_EQ(list.children.size(), 12u);
    EXPECT_EQ(t.nodes[list.children[11]].name, "Item 11");
    // Starts at 1 because node 0 is the root. With parents first, a reader can build the tree in
    // one pass over the list.
    for (std::size_t i = 1; i < t.nodes.size(); ++i)
        EXPECT_LT(t.nodes[i].parent, i) << "a parent comes before its children";
}

TEST_F(AccessTree, StatesFollowTheScreen) {
    access::Tree t = tree();
    EXPECT_TRUE(node(t, "Canvas/Scroll/Viewport/Content/Item").showing);
    EXPECT_FALSE(node(t, "Canvas/Scroll/Viewport/Content/Item[9]").showing) << "scrolled out of its view";
    EXPECT_TRUE(node(t, "Canvas/BtnPlay").focusable);
    EXPECT_EQ(t.focused(), nullptr);
    EXPECT_FALSE(node(t, "Canvas/BtnMusic").checked);

    // The tree in `t` was built before this change and does not follow it, so it is built again
    // below, after the key.
    at("Canvas/BtnMusic").get_component<Accessible>()->set_checked(true);
    key("tab");
    t = tree();
    EXPECT_TRUE(node(t, "Canvas/BtnMusic").checked);
    ASSERT_NE(t.focused(), nullptr);
    EXPECT_EQ(t.focused()->path, ui->focused()->path()) << "the tree's focus is the ring's";
    // Counted rather than merely found, so that a state listed twice fails as well.
    const auto states = access::state_names(*t.focused());
    EXPECT_EQ(std::count(states.begin(), states.end(), "focused"), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), "disabled"), 0);

    // A button that takes no taps now is read as disabled.
    at("Canvas/BtnPlay").get_component<Button>()->interactable = false;
    // No frame is run between the change and this tree: the button's state is read as the tree is
    // built.
    EXPECT_FALSE(node(tree(), "Canvas/BtnPlay").enabled);
}

TEST_F(AccessTree, AnOpenPanelIsAllThatCanBeReached) {
    Object& panel = at("Canvas/Panel");
    panel.set_active(true);
    // The panel has only an Image of its own and no Accessible, so the dialog role checked below
    // comes from its being an open panel.
    input::add_panel(panel.handle());
    ui_frame();
    access::Tree t = tree();
    ASSERT_EQ(t.nodes[0].children.size(), 1u);
    const access::Node& dialog = t.nodes[t.nodes[0].children[0]];
    EXPECT_EQ(dialog.role, access::Role::Dialog);
    EXPECT_TRUE(dialog.modal);
    EXPECT_EQ(dialog.name, "Well done!") << "a panel is named by its heading";
    EXPECT_NE(t.find("Canvas/Panel/BtnOk"), nullptr);
    EXPECT_EQ(t.find("Canvas/BtnPlay"), nullptr) << "what lies under the panel cannot be reached";

    // Making the panel inactive is enough to close it here; it is not taken off the list of panels
    // by a call of its own.
    panel.set_active(false);
    ui_frame();
    EXPECT_NE(tree().find("Canvas/BtnPlay"), nullptr) << "closed, the screen is back";
}

TEST_F(AccessTree, TheCompactListHasARowANodeWithItsFlags) {
    // Gives some node the focus, which the row lookup by t.focused() below relies on.
    key("tab");
    const access::Tree t = tree();
    const auto rows = nlohmann::json::parse(t.compact());
    ASSERT_EQ(rows.size(), t.nodes.size());
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        // The columns checked here are 0 for the path, 1 for the role's name, 8 for the flags and
        // 9 for the parent's index.
        ASSERT_EQ(rows[i].size(), 10u);
        EXPECT_EQ(rows[i][0], t.nodes[i].path);
        EXPECT_EQ(rows[i][1], access::role_name(t.nodes[i].role));
        EXPECT_EQ(rows[i][9], t.nodes[i].parent);
    }
    // focused() and find() return pointers into t.nodes, so subtracting its start gives the node's
    // index, which is also its row.
    const auto focused = static_cast<std::size_t>(t.focused() - t.nodes.data());
    EXPECT_EQ(rows[focused][8], "fF");
    const auto hidden =
        static_cast<std::size_t>(t.find("Canvas/Scroll/Viewport/Content/Item[9]") - t.nodes.data());
    // Both buttons carry f; F marks the one with the focus, and h the one scrolled out of view.
    EXPECT_EQ(rows[hidden][8], "fh");
}

struct AccessPublisher : AccessTree {
    // Declared before the publisher, whose callback appends to it, so it is built first and
    // destroyed last.
    std::vector<std::string> sent;
    access::Publisher publisher{*world, *ui, *platform, nullptr,
                                [this](const std::string& s) { sent.push_back(s); }};

    // One frame of the engine's order: the platform's events, the frame, then the publisher.
    void frame() {
        for (const auto& e : platform->poll_events())
            ui->handle_event(e);
        ui_frame();
        // Comes last so that the publisher sees the screen as this frame left it.
        publisher.after_frame(true);
    }
    TapCounter& counter() { return *at("Canvas").get_component<TapCounter>(); }
};

TEST_F(AccessPublisher, AnActivationTapsAsAFingerDoes) {
    frame();
    ASSERT_EQ(sent.size(), 1u);
    frame();
    EXPECT_EQ(sent.size(), 1u) << "an unchanged tree is not sent again";

    // An item scrolled out of view is scrolled in and tapped, once.
    publisher.activate("Canvas/Scroll/Viewport/Content/Item[9]");
    // activate() only asks for the tap, which is carried out over the frames that follow. Running
    // four and expecting exactly one tap also shows that it is not repeated.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(counter().taps, 1);
    EXPECT_EQ(counter().last_argument, 9);
    EXPECT_TRUE(publisher.tree().find("Canvas/Scroll/Viewport/Content/Item[9]")->showing);
    EXPECT_GT(sent.size(), 1u) << "the scrolled list was sent again";

    // Two in a row are two taps, in order; a path that is gone is skipped.
    publisher.activate("Canvas/Scroll/Viewport/Content/Item[8]");
    publisher.activate("Canvas/Nothing");
    publisher.activate("Canvas/Scroll/Viewport/Content/Item[7]");
    for (int i = 0; i < 6; ++i)
        frame();
    // One tap from before and two from this group. Ending on 7 shows that item 8 was tapped first
    // and that the missing path between them held up nothing.
    EXPECT_EQ(counter().taps, 3);
    EXPECT_EQ(counter().last_argument, 7);
}

TEST_F(AccessPublisher, APanelOverTheObjectTakesItsActivation) {
    Object& panel = at("Canvas/Panel");
    panel.set_active(true);
    input::add_panel(panel.handle());
    // Lets the open panel take effect before anything is activated. Its anchors stretch it over
    // the whole canvas, so it covers the list.
    frame();
    // Item 0 is in view without scrolling, so only the panel stands between it and the tap.
    publisher.activate("Canvas/Scroll/Viewport/Content/Item[0]");
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(counter().taps, 0) << "the panel's backdrop catches it, as it catches a finger";
}

} // namespace
} // namespace engine::test
