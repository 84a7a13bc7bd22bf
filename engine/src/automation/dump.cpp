#include "automation/dump.h"

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "ui/ui_system.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine::automation {
namespace {

// Hundredths of a pixel are plenty, and keep float noise (0.1f = 0.10000000149) out of replies.
double pixels(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// What the widgets of an object add to its entry; the first value of a key stays.
class Fields final : public DumpFields {
  public:
    explicit Fields(nlohmann::ordered_json& out)
        : m_out(out) {}
    void add(std::string_view key, const std::string& value) override {
        if (!m_out.contains(key))
            m_out[std::string(key)] = value;
    }

  private:
    nlohmann::ordered_json& m_out;
};

std::string hex(Color c, bool alpha) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    const std::uint8_t channels[] = {c.r, c.g, c.b, c.a};
    for (std::size_t i = 0; i < (alpha ? 4u : 3u); ++i) {
        out += digits[channels[i] >> 4];
        out += digits[channels[i] & 15];
    }
    return out;
}

using Looks = std::unordered_map<const Object*, ui_detail::DrawnLook>;

// What the drawing shows of the object: the colours its text is drawn in and drawn on, where the
// text lands and at what size, and its own plain colour.
void add_look(nlohmann::ordered_json& out, const ui_detail::DrawnLook& look) {
    if (look.fill)
        out["fill"] = hex(*look.fill, true);
    out["background"] = hex(look.background, false);
    if (look.text) {
        out["text_color"] = hex(look.text->color, true);
        const Rect r = look.text->rect;
        out["text_rect"] = {pixels(r.x), pixels(r.y), pixels(r.w), pixels(r.h)};
        out["text_px"] = pixels(look.text->size_px);
        out["bold"] = look.text->bold;
        if (look.text->covered)
            out["covered"] = true;
    }
}

nlohmann::ordered_json describe(const Object& object, UiSystem& ui, const Looks& looks) {
    nlohmann::ordered_json out;
    out["name"] = object.name();
    out["path"] = object.path();
    out["active"] = object.active_in_hierarchy();
    auto components = nlohmann::ordered_json::array();
    for (const auto& c : object.components())
        if (!c->type_name().empty())
            components.push_back(c->type_name());
    out["components"] = std::move(components);
    Fields fields(out);
    for (const auto& c : object.components())
        if (const auto* widget = dynamic_cast<const Widget*>(c.get()))
            widget->describe(fields);
    if (const auto* source = object.get_component<AudioSource>()) {
        // What it plays, whether it still plays, and how loud, as a listener would tell.
        out["audio"] = {{"clip", source->clip ? source->clip->resource_path() : std::string()},
                        {"playing", source->is_playing()},
                        {"volume", std::round(static_cast<double>(source->volume()) * 1000.0) / 1000.0}};
    }
    const Rect r = ui.screen_rect(object);
    out["rect"] = {pixels(r.x), pixels(r.y), pixels(r.w), pixels(r.h)};
    if (ui.focused() == &object)
        out["focused"] = true;
    auto children = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < object.child_count(); ++i)
        if (const Object& child = object.child(i); !child.destroy_pending())
            children.push_back(describe(child, ui, looks));
    out["children"] = std::move(children);
    // What the frame draws of it, and whether focus may rest on it: after the fields that came
    // first, in the same order for every object.
    if (const auto look = looks.find(&object); look != looks.end())
        add_look(out, look->second);
    if (object.active_in_hierarchy())
        for (const auto& c : object.components())
            if (const auto* widget = dynamic_cast<const Widget*>(c.get()); widget && widget->focusable()) {
                out["focusable"] = true;
                break;
            }
    return out;
}

} // namespace

nlohmann::ordered_json dump_objects(const World& world, UiSystem& ui) {
    auto objects = nlohmann::ordered_json::array();
    const Looks looks = ui.drawn_looks();
    for (const Object* root : world.roots())
        if (!root->destroy_pending())
            objects.push_back(describe(*root, ui, looks));
    return objects;
}

} // namespace engine::automation
