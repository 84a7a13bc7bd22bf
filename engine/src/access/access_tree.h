#pragma once
// What a screen reader is told of the screen: one tree of what a person can see and use on it,
// read from the world as it is drawn. The desktop's accessibility bridge and the page's mirror
// both show this tree; activating one of its nodes taps its object as a finger would.
#include "engine/math.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
class UiSystem;
} // namespace engine

namespace engine::access {

enum class Role { Screen, Dialog, Panel, Button, Switch, Heading, Label, Image, ScrollPane };

struct Node {
    Role role = Role::Screen;
    std::string path; // the object's path (World::find_path); empty for the screen
    std::string name;
    std::string description;
    Rect rect{};         // on screen, in pixels
    bool showing = true; // some of it is on screen (not scrolled out of its view)
    bool enabled = true; // a button that takes taps now
    bool focusable = false;
    bool focused = false; // it has keyboard focus
    bool pressed = false; // held down now
    bool checked = false; // a switch that is on
    bool modal = false;   // a panel: what lies under it cannot be reached
    bool live = false;    // its changes are told politely as they happen
    std::size_t parent = 0;
    std::vector<std::size_t> children;
};

// nodes[0] is the screen; every other node's parent comes before it, and the children of a node
// are in the order they are drawn, which is the order they are read.
struct Tree {
    std::vector<Node> nodes;

    // The node of the object at `path`, or nullptr.
    const Node* find(std::string_view path) const;
    // The focused node, or nullptr.
    const Node* focused() const;
    // Whether the two trees have the same nodes (paths and roles) in the same places: then one
    // is the other with names, descriptions, states and places changed.
    bool same_shape(const Tree& other) const;
    // The tree as one compact JSON array for the page, a node a row, parents first:
    // [path, role, name, description, x, y, w, h, flags, parent] with flags a string of letters
    // (f focusable, F focused, p pressed, c checked, m modal, l live, d disabled, h offscreen).
    std::string compact() const;
};

// Names a role as screen readers do ("push button", "heading").
std::string_view role_name(Role role);
// The node's states that are set, by name: "focusable", "focused", "pressed", "checked", "modal",
// "live", "disabled", "offscreen" (scrolled out of its view).
std::vector<std::string_view> state_names(const Node& node);

// The tree of what shows now: the canvases' objects in drawing order, or, while a panel or an
// overlay is open, that panel alone (what lies under it cannot be reached, as for focus). A
// button is one node, named by its caption or the texts on it; an ad is a panel (a dialog when it
// covers the screen) named "Advertisement", and so is a button of the ad that has no name of its own.
Tree build(const World& world, UiSystem& ui);

} // namespace engine::access
