#include "services/gate/parental_gate.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "input_state.h"
#include "platform/platform.h"
#include "services/overlay_builder.h"

#include <cmath>
#include <random>

namespace engine::gate {
namespace {

constexpr const char* root_name = "ParentalGate";
// Above the share sheet (900) and full-screen ads (1000): a link can be asked for from either.
constexpr int gate_sort_order = 1100;

using namespace overlay::palette;
using overlay::add_box;
using overlay::add_child;
using overlay::add_label;
constexpr Color backdrop = with_alpha(dark, 0xC8);

void ensure_registered() {
    static const bool registered = [] {
        Registry::instance()
            .add<ParentalGate>("ParentalGate")
            .handler("digit", &ParentalGate::digit)
            .handler("erase", &ParentalGate::erase)
            .handler("submit", &ParentalGate::submit)
            .handler("cancel", &ParentalGate::cancel);
        return true;
    }();
    (void)registered;
}

// The gate's own generator, so that asking a question never shifts the app's random numbers
// (a seeded run plays the same quiz whether or not a gate came up).
std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

int uniform(int min, int max_inclusive) {
    return std::uniform_int_distribution<int>(min, max_inclusive)(generator());
}

// The app time until which a wrong answer keeps the pad locked, kept beyond the gate that was
// answered, so that closing and opening the gate again does not cut the pause short.
double& locked_until() {
    static double until = -1.0;
    return until;
}

double now() {
    const World* world = World::current();
    return world ? world->time() : 0.0;
}

Object* part(Object& root, const char* name) {
    Object* panel = root.find_child("Panel");
    return panel ? panel->find_child(name) : nullptr;
}

void set_label(Object* labelled, std::string text) {
    if (!labelled)
        return;
    if (Object* label = labelled->find_child("Label"))
        labelled = label;
    if (Text* t = labelled->get_component<Text>())
        t->set_text(std::move(text));
}

Object& add_key(Object& pad, Object& gate, std::string name, std::string label, Color colour, int column,
                int row, const char* handler, std::optional<int> arg, std::string caption = {}) {
    constexpr float width = 168.0f, height = 96.0f, gap = 16.0f;
    const RectTransform place{
        {0.5f, 1},
        {0.5f, 1},
        {0.5f, 1},
        {static_cast<float>(column - 1) * (width + gap), -static_cast<float>(row) * (height + gap)},
        {width, height}};
    Object& key = overlay::add_button(pad, std::move(name), std::move(label), colour, place,
                                      {gate.handle(), "ParentalGate", handler, arg}, 44.0f, 24.0f);
    key.get_component<Button>()->caption = std::move(caption);
    return key;
}

} // namespace

Object& ParentalGate::open(std::string url) {
    const std::string what = "'" + url + "'";
    return build(
        what, "This opens a page outside the app. Please ask a grown-up to answer:", [url = std::move(url)] {
            if (platform::Platform* p = platform::Platform::current())
                p->open_url(url);
        });
}

Object& ParentalGate::open(std::string what, std::function<void()> then) {
    return build(std::move(what),
                 "This opens a page for grown-ups. Please ask a grown-up to answer:", std::move(then));
}

Object& ParentalGate::build(std::string what, std::string note, std::function<void()> then) {
    ensure_registered();
    if (Object* old = find(root_name))
        if (!old->parent()) {
            log::write("parental gate: replaced by a newer one, " +
                       old->get_component<ParentalGate>()->what() + " was not opened");
            destroy(*old);
        }

    // The backdrop takes every tap meant for what lies below; a tap on it opens nothing.
    Object& root = overlay::create_modal(root_name, gate_sort_order, backdrop);
    auto& gate = root.add_component<ParentalGate>();
    gate.m_what = std::move(what);
    gate.m_then = std::move(then);

    Object& panel = add_child(root, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {620, 980}});
    add_box(panel, white, 24.0f, 8.0f, true);
    Object& title = add_child(panel, "TxtGateTitle", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-48, 64}});
    add_label(title, "For grown-ups", 46.0f, true, orange_text, Text::Align::MiddleCenter, 20.0f);
    Object& note_text = add_child(panel, "TxtGateNote", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -96}, {-64, 84}});
    add_label(note_text, std::move(note), 28.0f, false, dark, Text::Align::MiddleCenter, 14.0f);
    Object& question = add_child(panel, "TxtGateQuestion", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -184}, {-48, 76}});
    add_label(question, "", 52.0f, true, purple, Text::Align::MiddleCenter, 20.0f);
    // What has been typed so far, in a box of its own.
    Object& answer =
        add_child(panel, "TxtGateAnswer", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -276}, {300, 100}});
    add_box(answer, cream, 16.0f, 0.0f, false);
    add_label(answer, "", 60.0f, true, dark, Text::Align::MiddleCenter, 24.0f);

    // The pad: 1-9 in rows from the top, then Delete, 0 and OK, as on a phone.
    Object& pad = add_child(panel, "Pad", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -400}, {536, 432}});
    for (int d = 1; d <= 9; ++d)
        add_key(pad, root, "BtnGate" + std::to_string(d), std::to_string(d), purple, (d - 1) % 3, (d - 1) / 3,
                "digit", d);
    add_key(pad, root, "BtnGateDelete", "Delete", pink, 0, 3, "erase", std::nullopt);
    add_key(pad, root, "BtnGate0", "0", purple, 1, 3, "digit", 0);
    add_key(pad, root, "BtnGateOK", "OK", teal, 2, 3, "submit", std::nullopt);
    // In the pad's place while a wrong answer's pause runs.
    Object& pause =
        add_child(panel, "TxtGatePause", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -400}, {536, 432}});
    add_label(pause, "", 40.0f, true, dark, Text::Align::MiddleCenter, 20.0f);
    pause.set_active(false);

    overlay::add_button(panel, "BtnGateCancel", "Cancel", orange,
                        {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 28}, {556, 96}},
                        {root.handle(), "ParentalGate", "cancel", std::nullopt}, 44.0f, 18.0f);

    if (locked_until() > now())
        gate.show_pause(now());
    else
        gate.ask();
    return root;
}

void ParentalGate::ask() {
    // Two two-digit numbers whose sum is two-digit.
    const int a = uniform(12, 48), b = uniform(11, 49);
    m_sum = a + b;
    m_typed.clear();
    m_paused = false;
    m_shown_seconds = -1;
    Object& root = object();
    set_label(part(root, "TxtGateQuestion"),
              "What is " + std::to_string(a) + " + " + std::to_string(b) + "?");
    set_label(part(root, "TxtGateAnswer"), "");
    part(root, "Pad")->set_active(true);
    part(root, "TxtGatePause")->set_active(false);
}

void ParentalGate::show_pause(double at) {
    m_paused = true;
    m_typed.clear();
    Object& root = object();
    set_label(part(root, "TxtGateQuestion"), "That is not right.");
    set_label(part(root, "TxtGateAnswer"), "");
    part(root, "Pad")->set_active(false);
    part(root, "TxtGatePause")->set_active(true);
    const int seconds = static_cast<int>(std::ceil(locked_until() - at));
    if (seconds != m_shown_seconds) {
        m_shown_seconds = seconds;
        set_label(part(root, "TxtGatePause"), "Try again in " + std::to_string(seconds) + " s");
    }
}

void ParentalGate::digit(int value) {
    if (m_done || m_paused || value < 0 || value > 9 || m_typed.size() >= max_digits)
        return;
    m_typed += static_cast<char>('0' + value);
    set_label(part(object(), "TxtGateAnswer"), m_typed);
}

void ParentalGate::erase() {
    if (m_done || m_paused || m_typed.empty())
        return;
    m_typed.pop_back();
    set_label(part(object(), "TxtGateAnswer"), m_typed);
}

void ParentalGate::submit() {
    if (m_done || m_paused || m_typed.empty())
        return;
    if (std::stoi(m_typed) != m_sum) {
        log::write("parental gate: wrong answer, " + m_what + " was not opened; the pad waits " +
                   std::to_string(static_cast<int>(pause_seconds)) + " s");
        locked_until() = now() + pause_seconds;
        show_pause(now());
        return;
    }
    log::write("parental gate: answered, opening " + m_what);
    const std::function<void()> then = std::move(m_then);
    close();
    if (then)
        then();
}

void ParentalGate::cancel() {
    if (m_done)
        return;
    log::write("parental gate: cancelled, " + m_what + " was not opened");
    close();
}

void ParentalGate::close() {
    // A second tap or key in the same frame finds the gate already answered.
    m_done = true;
    destroy(object());
}

void ParentalGate::update() {
    if (m_done)
        return;
    // Backspace, a back key elsewhere, deletes a digit here.
    if (input::detail::key_down("escape") || input::detail::key_down("alt+left")) {
        cancel();
        return;
    }
    // In the order they went down, the top row's digits and the keypad's alike.
    for (const std::string& key : input::detail::keys_down()) {
        const std::string_view name = std::string_view(key).substr(key.starts_with("kp") ? 2 : 0);
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
            digit(name[0] - '0');
        else if (key == "backspace")
            erase();
    }
    // Return answers, unless it pressed the pad key keyboard focus rests on and that key still had
    // a digit to type: once both digits are in, Return answers wherever the focus ring is.
    if (input::detail::key_down("return") && (input::detail::key_free("return") || m_was_full))
        submit();
    m_was_full = m_typed.size() == max_digits;
}

bool ParentalGate::animate(float dt) {
    (void)dt;
    if (m_done || !m_paused)
        return false;
    if (now() >= locked_until()) {
        ask();
        return false;
    }
    show_pause(now());
    return true;
}

} // namespace engine::gate
