/*
 * Keeps the keys that went down in the current frame, and the lists of open panels and modal
 * overlays that decide who may react to them. begin_frame() has to run before the frame's
 * key_pressed() calls, since it empties both key lists. Queries for app code pass the keys through
 * the modal and panel lists, while the functions in detail give the engine the unfiltered keys.
 * Handles of dead objects are dropped while the lists are queried, so nothing has to unregister.
 */
#include "engine/input.h"

#include "input_state.h"

#include "core/diagnostics.h"
#include "engine/object.h"
#include "engine/world.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::input {
namespace {

// Only the main thread touches it: the input step writes, app code reads during the same frame.
std::vector<std::string>& keys_this_frame() {
    static std::vector<std::string> keys;
    return keys;
}

std::vector<std::string>& keys_taken() {
    static std::vector<std::string> keys;
    return keys;
}

bool listed(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool key_down(std::string_view key) {
    return listed(keys_this_frame(), key);
}

std::vector<ObjectHandle>& modals() {
    static std::vector<ObjectHandle> overlays;
    return overlays;
}

std::vector<ObjectHandle>& panels() {
    static std::vector<ObjectHandle> open;
    return open;
}

std::function<void(Object&)>& focus_listener() {
    static std::function<void(Object&)> listener;
    return listener;
}

// Prunes before answering, because a handle tests false once its object is gone. An overlay that
// is alive but inactive still counts.
bool any_alive(std::vector<ObjectHandle>& list) {
    std::erase_if(list, [](const ObjectHandle& h) { return !h; });
    return !list.empty();
}

// Inactive panels do not count here, unlike overlays in modal_open(), yet they stay listed: one
// that is shown again blocks the number keys again.
bool panel_open() {
    auto& list = panels();
    std::erase_if(list, [](const ObjectHandle& h) { return !h; });
    return std::any_of(list.begin(), list.end(),
                       [](const ObjectHandle& h) { return h->active_in_hierarchy(); });
}

bool modal_open() {
    return any_alive(modals());
}

bool raw_back_key_down() {
    return key_down("escape") || key_down("backspace") || key_down("alt+left");
}

} // namespace

bool back_key_down() {
    return raw_back_key_down() && !modal_open();
}

void add_panel(ObjectHandle panel) {
    panels().push_back(panel);
}

int number_key_down() {
    if (modal_open() || panel_open())
        return 0;
    static constexpr const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static constexpr const char* keypad[] = {"kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7", "kp8", "kp9"};
    // The lowest digit wins when several went down: with "7" and "kp3" the loop stops at i = 2 and
    // returns 3.
    for (int i = 0; i < 9; ++i)
        if (key_down(digits[i]) || key_down(keypad[i]))
            return i + 1;
    return 0;
}

void on_focus_shown(std::function<void(Object&)> listener) {
    focus_listener() = std::move(listener);
}

namespace detail {

void begin_frame() {
    keys_this_frame().clear();
    keys_taken().clear();
}

const std::vector<std::string>& keys_down() {
    return keys_this_frame();
}

bool key_down(std::string_view key) {
    // The qualifier reaches the file-local function; a plain key_down(key) would find this
    // function itself and recurse without end.
    return input::key_down(key);
}

void key_taken(std::string_view key) {
    if (!listed(keys_taken(), key))
        keys_taken().emplace_back(key);
}

bool key_free(std::string_view key) {
    return input::key_down(key) && !listed(keys_taken(), key);
}

void key_pressed(std::string_view key) {
    if (!key_down(key))
        keys_this_frame().emplace_back(key);
}

void add_modal(ObjectHandle overlay) {
    modals().push_back(overlay);
}

bool overlay_back_key_down() {
    return raw_back_key_down();
}

ObjectHandle focus_scope() {
    // Panels and overlays are kept in opening order within each list; an overlay (the share
    // sheet, a full-screen ad) always lies above the app's panels.
    for (auto* list : {&modals(), &panels()}) {
        std::erase_if(*list, [](const ObjectHandle& h) { return !h; });
        // Backwards, so the object opened last wins. One waiting to be destroyed can still have a
        // live handle, hence the separate test.
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if ((*it)->active_in_hierarchy() && !(*it)->destroy_pending())
                return *it;
    }
    return {};
}

void focus_shown(Object& object) {
    // A copy: the listener may replace itself.
    if (auto listener = focus_listener())
        guarded("focus listener on " + object.path(), [&] { listener(object); });
}

} // namespace detail

} // namespace engine::input
