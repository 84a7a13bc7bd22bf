/*
 * Turns the live object hierarchy into a flat list of nodes linked by index, and offers lookup,
 * comparison and a JSON form of that list. build() puts the screen at index 0, then walks either
 * the open focus scope alone or the canvas roots. The walk goes depth first in child order: an
 * object that means something to a listener gets a node, and the others pass their parent's index
 * on to their children. The Builder carries the surrounding viewports and the ad depth down that
 * recursion. Nodes hold copies of strings and rectangles, so a finished tree does not point into
 * the world.
 */
#include "access/access_tree.h"

#include "core/geometry.h"
#include "engine/object.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "input_state.h"
#include "ui/ui_frame.h"
#include "ui/ui_system.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine::access {
namespace {

// What the engine's ad services draw: a banner or a full-screen ad.
bool is_ad(const Object& o) {
    return o.get_component("AdBannerView") != nullptr || o.get_component("AdFullScreen") != nullptr;
}

const Button* button_of(const Object& o) {
    return o.get_component<Button>();
}

// Every component is asked through its Widget base, as the viewport may belong to any kind of
// widget.
bool is_scroll_view(const Object& o) {
    for (const auto& c : o.components())
        if (const auto* w = dynamic_cast<const Widget*>(c.get()); w && w->scroll_viewport())
            return true;
    return false;
}

// An object waiting to be destroyed may still be active in the hierarchy, so both are tested.
bool gone(const Object& o) {
    return !o.active_in_hierarchy() || o.destroy_pending();
}

// The texts of the object and its subtree that show, in tree order, joined by spaces.
void collect_texts(const Object& o, std::string& out) {
    if (gone(o))
        return;
    if (const auto* a = o.get_component<Accessible>(); a && a->role == "hidden")
        return;
    // The separator depends on what the whole recursion has gathered so far: "Play" followed by a
    // child's "now" gives "Play now", with no leading space.
    if (const auto* t = o.get_component<Text>(); t && !t->text().empty())
        out += (out.empty() ? "" : " ") + t->text();
    for (std::size_t i = 0; i < o.child_count(); ++i)
        collect_texts(o.child(i), out);
}

struct Builder {
    UiSystem& ui;
    // Only compared by address; when it is null no button is marked as focused.
    const Object* focused;
    Tree tree;
    // The viewports holding the object being walked, innermost last (for `showing`).
    std::vector<Rect> views;
    int in_ad = 0; // the depth of ads around the object being walked

    // The parent must already be in the tree, which is what keeps parents ahead of their children.
    // It is passed as an index because push_back may move the nodes, so a reference held across
    // this call would dangle.
    std::size_t add(Node node, std::size_t parent) {
        node.parent = parent;
        const std::size_t index = tree.nodes.size();
        tree.nodes.push_back(std::move(node));
        tree.nodes[parent].children.push_back(index);
        return index;
    }

    // The rectangle is stored unclipped; only `showing` takes the viewports into account. A row at
    // y 500 inside a viewport that ends at 400 leaves an empty intersection and counts as
    // offscreen. With no viewport around it, only its own size matters.
    Node node_of(const Object& o, Role role) {
        Node n;
        n.role = role;
        n.path = o.path();
        n.rect = ui.screen_rect(o);
        Rect shown = n.rect;
        for (const Rect& v : views)
            shown = intersect(shown, v);
        n.showing = shown.w > 0 && shown.h > 0;
        return n;
    }

    // The first name found wins: the Accessible's, the caption, the ad's fixed name, then the
    // texts drawn on the button.
    void button(const Object& o, const Button& b, const Accessible* a, std::size_t parent) {
        Node n = node_of(o, a && a->role == "switch" ? Role::Switch : Role::Button);
        if (a && !a->name.empty())
            n.name = a->name;
        else if (!b.caption.empty())
            n.name = b.caption;
        else if (in_ad > 0 || is_ad(o))
            n.name = "Advertisement"; // what is drawn on it is the ad's own
        else
            collect_texts(o, n.name);
        n.enabled = b.interactable;
        n.focusable = b.focusable();
        n.focused = focused == &o;
        n.pressed = b.pressed();
        // Without an Accessible there is nothing to hold a checked state, so it stays false.
        n.checked = a && a->checked();
        if (a)
            n.description = a->description;
        add(std::move(n), parent);
    }

    // Leaving early on a gone or hidden object drops its whole subtree. Otherwise the first branch
    // that fits decides the node, and the children follow in order.
    void walk(const Object& o, std::size_t parent) {
        if (gone(o))
            return;
        const Accessible* a = o.get_component<Accessible>();
        if (a && a->role == "hidden")
            return;
        if (const Button* b = button_of(o)) {
            // A button is one thing to a listener: what is drawn on it is its name.
            button(o, *b, a, parent);
            // The children are not walked: their texts may already be in the button's name and
            // would be read twice.
            return;
        }
        // Stays the parent's index when no node is made, so the children attach to the nearest
        // ancestor that has one.
        std::size_t here = parent;
        const std::string role = a ? a->role : std::string();
        const bool ad = is_ad(o);
        if (ad) {
            Node n = node_of(o, Role::Panel);
            n.name = "Advertisement";
            here = add(std::move(n), parent);
        } else if (is_scroll_view(o)) {
            here = add(node_of(o, Role::ScrollPane), parent);
        } else if (const auto* t = o.get_component<Text>(); t && role != "image") {
            const std::string name = a && !a->name.empty() ? a->name : t->text();
            // An empty text adds no node, and the branches below are not tried for it; its
            // children are still walked.
            if (!name.empty()) {
                Node n = node_of(o, role == "heading" ? Role::Heading : Role::Label);
                n.name = name;
                n.live = a && a->live;
                if (a)
                    n.description = a->description;
                here = add(std::move(n), parent);
            }
        } else if (o.get_component<Image>() && a && (role == "image" || (role.empty() && !a->name.empty()))) {
            Node n = node_of(o, Role::Image);
            n.name = a->name;
            n.description = a->description;
            here = add(std::move(n), parent);
        } else if (a && (role == "heading" || role == "label") && !a->name.empty()) {
            Node n = node_of(o, role == "heading" ? Role::Heading : Role::Label);
            n.name = a->name;
            n.live = a->live;
            here = add(std::move(n), parent);
        }
        // Pushed only after the object's own node is made, so a scroll view clips its children and
        // not itself. It is asked again here because an ad took the earlier branch and may scroll
        // too.
        const bool view = is_scroll_view(o);
        if (view)
            views.push_back(ui.screen_rect(o));
        // Adds 1 for an ad and 0 otherwise, so nested ads count correctly as the same value is
        // taken off below.
        in_ad += ad;
        for (std::size_t i = 0; i < o.child_count(); ++i)
            walk(o.child(i), here);
        in_ad -= ad;
        if (view)
            views.pop_back();
    }
};

} // namespace

// The screen has an empty path and is never matched, even when asked for "". The pointer holds
// only while `nodes` is unchanged.
const Node* Tree::find(std::string_view path) const {
    for (const Node& n : nodes)
        if (!n.path.empty() && n.path == path)
            return &n;
    return nullptr;
}

const Node* Tree::focused() const {
    for (const Node& n : nodes)
        if (n.focused)
            return &n;
    return nullptr;
}

// Equal parents at equal indices also mean equal child lists, since the Builder appends children
// in index order.
bool Tree::same_shape(const Tree& other) const {
    if (nodes.size() != other.nodes.size())
        return false;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].role != other.nodes[i].role || nodes[i].path != other.nodes[i].path ||
            nodes[i].parent != other.nodes[i].parent)
            return false;
    return true;
}

namespace {

// One row per flag, shared by state_names() and compact() so that the names and the letters follow
// the same conditions.
struct State {
    bool Node::*on;
    bool set_when; // a state that holds when the flag is false (disabled, offscreen)
    char letter;
    std::string_view name;
};
constexpr State states[] = {
    {&Node::focusable, true, 'f', "focusable"}, {&Node::focused, true, 'F', "focused"},
    {&Node::pressed, true, 'p', "pressed"},     {&Node::checked, true, 'c', "checked"},
    {&Node::modal, true, 'm', "modal"},         {&Node::live, true, 'l', "live"},
    {&Node::enabled, false, 'd', "disabled"},   {&Node::showing, false, 'h', "offscreen"},
};

} // namespace

std::vector<std::string_view> state_names(const Node& node) {
    std::vector<std::string_view> names;
    // A flag is reported when it equals `set_when`: a node with `enabled` false matches the row
    // that wants false and gives "disabled", while a default node gives no names at all.
    for (const State& s : states)
        if (node.*s.on == s.set_when)
            names.push_back(s.name);
    return names;
}

// Row 0 is the screen, whose parent is 0, its own index, so a reader must take it as the root.
// Places are rounded to whole pixels: 10.6 becomes 11.
std::string Tree::compact() const {
    auto rows = nlohmann::json::array();
    for (const Node& n : nodes) {
        std::string flags;
        for (const State& s : states)
            if (n.*s.on == s.set_when)
                flags += s.letter;
        const auto px = [](float v) { return std::lround(v); };
        rows.push_back({n.path, role_name(n.role), n.name, n.description, px(n.rect.x), px(n.rect.y),
                        px(n.rect.w), px(n.rect.h), flags, n.parent});
    }
    return rows.dump();
}

std::string_view role_name(Role role) {
    switch (role) {
    case Role::Screen:
        return "screen";
    case Role::Dialog:
        return "dialog";
    case Role::Panel:
        return "panel";
    case Role::Button:
        return "push button";
    case Role::Switch:
        return "toggle button";
    case Role::Heading:
        return "heading";
    case Role::Label:
        return "label";
    case Role::Image:
        return "image";
    case Role::ScrollPane:
        return "scroll pane";
    }
    return "";
}

Tree build(const World& world, UiSystem& ui) {
    Builder b{ui, ui.focused(), {}, {}};
    Node screen;
    screen.role = Role::Screen;
    b.tree.nodes.push_back(std::move(screen));
    // Only the children of the scope are walked, as its root already stands as the dialog.
    if (const ObjectHandle scope = input::detail::focus_scope(); scope && !gone(*scope)) {
        // A panel or an overlay: the one thing that can be reached, as a dialog.
        const Object& root = *scope;
        Node panel = b.node_of(root, Role::Dialog);
        panel.modal = true;
        const bool ad = is_ad(root);
        if (const auto* a = root.get_component<Accessible>(); a && !a->name.empty())
            panel.name = a->name;
        else if (ad)
            panel.name = "Advertisement";
        const std::size_t here = b.add(std::move(panel), 0);
        // The root does not pass through walk(), so its ad depth is counted here for the buttons
        // inside it.
        b.in_ad += ad;
        for (std::size_t i = 0; i < root.child_count(); ++i)
            b.walk(root.child(i), here);
        // Can only be done after the walk, when the headings exist; the first in tree order wins,
        // and without one the name stays empty.
        if (b.tree.nodes[here].name.empty()) {
            // A panel is known by its heading ("Well done!").
            for (const Node& n : b.tree.nodes)
                if (n.role == Role::Heading) {
                    b.tree.nodes[here].name = n.name;
                    break;
                }
        }
        // A member is not moved out implicitly on return, so without std::move the whole tree
        // would be copied.
        return std::move(b.tree);
    }
    for (const ui_detail::CanvasRoot& root : ui_detail::canvas_roots(world))
        b.walk(*root.object, 0);
    return std::move(b.tree);
}

} // namespace engine::access
