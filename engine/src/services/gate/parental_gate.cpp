#include "services/gate/parental_gate.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "input_state.h"
#include "platform/platform.h"
#include "services/overlay_builder.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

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
            .handler("answer", &ParentalGate::answer)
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

struct Question {
    int a = 0, b = 0;
    std::array<int, 3> choices{};
    int right = 0;
};

// Two two-digit numbers whose sum is two-digit, and two wrong sums near the right one (off by
// one or by ten, as a slip in adding would be), in random order.
Question make_question() {
    Question q;
    q.a = uniform(12, 48);
    q.b = uniform(11, 49);
    const int sum = q.a + q.b;
    std::vector<int> near;
    for (const int d : {-11, -10, -9, -1, 1, 9, 10, 11})
        if (sum + d >= 10 && sum + d <= 99)
            near.push_back(sum + d);
    std::shuffle(near.begin(), near.end(), generator());
    std::array<int, 3> values{sum, near[0], near[1]};
    std::shuffle(values.begin(), values.end(), generator());
    q.choices = values;
    q.right = static_cast<int>(std::find(values.begin(), values.end(), sum) - values.begin());
    return q;
}

Object& add_button(Object& parent, Object& gate, std::string name, std::string label, Color colour,
                   const RectTransform& place, const char* handler, std::optional<int> arg) {
    return overlay::add_button(parent, std::move(name), std::move(label), colour, place,
                               {gate.handle(), "ParentalGate", handler, arg}, 44.0f, 18.0f);
}

} // namespace

Object& ParentalGate::open(std::string url) {
    ensure_registered();
    if (Object* old = find(root_name))
        if (!old->parent()) {
            log::write("parental gate: replaced by a newer link, '" +
                       old->get_component<ParentalGate>()->url() + "' was not opened");
            destroy(*old);
        }

    const Question q = make_question();
    // The backdrop takes every tap meant for what lies below; a tap on it opens nothing.
    Object& root = overlay::create_modal(root_name, gate_sort_order, backdrop);
    auto& gate = root.add_component<ParentalGate>();
    gate.m_url = std::move(url);
    gate.m_right = q.right;

    Object& panel = add_child(root, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {620, 640}});
    add_box(panel, white, 24.0f, 8.0f, true);
    Object& title = add_child(panel, "TxtGateTitle", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-48, 64}});
    add_label(title, "For grown-ups", 46.0f, true, orange_text, Text::Align::MiddleCenter, 20.0f);
    Object& note = add_child(panel, "TxtGateNote", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-64, 84}});
    add_label(note, "This opens a page outside the app. Please ask a grown-up to answer:", 28.0f, false, dark,
              Text::Align::MiddleCenter, 14.0f);
    Object& question = add_child(panel, "TxtGateQuestion", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -200}, {-48, 80}});
    add_label(question, "What is " + std::to_string(q.a) + " + " + std::to_string(q.b) + "?", 52.0f, true,
              purple, Text::Align::MiddleCenter, 20.0f);

    // Three choices side by side, then Cancel across the bottom.
    const std::array<Color, 3> colours{teal, purple, pink};
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i - 1) * 184.0f;
        add_button(panel, root, "BtnGateAnswer", std::to_string(q.choices[static_cast<std::size_t>(i)]),
                   colours[static_cast<std::size_t>(i)],
                   {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -316}, {164, 128}}, "answer", i);
    }
    add_button(panel, root, "BtnGateCancel", "Cancel", orange,
               {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 28}, {556, 104}}, "cancel", std::nullopt);
    return root;
}

void ParentalGate::answer(int index) {
    if (m_done)
        return;
    if (index != m_right) {
        log::write("parental gate: wrong answer, '" + m_url + "' was not opened");
        close();
        return;
    }
    log::write("parental gate: answered, opening '" + m_url + "'");
    const std::string url = m_url;
    close();
    if (platform::Platform* p = platform::Platform::current())
        p->open_url(url);
}

void ParentalGate::cancel() {
    if (m_done)
        return;
    log::write("parental gate: cancelled, '" + m_url + "' was not opened");
    close();
}

void ParentalGate::close() {
    // A second tap or key in the same frame finds the gate already answered.
    m_done = true;
    destroy(object());
}

void ParentalGate::update() {
    if (input::detail::overlay_back_key_down())
        cancel();
}

} // namespace engine::gate
