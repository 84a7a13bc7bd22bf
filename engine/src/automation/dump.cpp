#include "automation/dump.h"

#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "ui/ui_system.h"

#include <cmath>

namespace engine::automation {
namespace {

// Hundredths of a pixel are plenty, and keep float noise (0.1f = 0.10000000149) out of replies.
double pixels(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

nlohmann::ordered_json describe(const Object& object, UiSystem& ui) {
    nlohmann::ordered_json out;
    out["name"] = object.name();
    out["path"] = object.path();
    out["active"] = object.active_in_hierarchy();
    auto components = nlohmann::ordered_json::array();
    for (const auto& c : object.components())
        if (!c->type_name().empty())
            components.push_back(c->type_name());
    out["components"] = std::move(components);
    if (const auto* text = object.get_component<Text>())
        out["text"] = text->text();
    if (const auto* image = object.get_component<Image>(); image && image->sprite())
        out["sprite"] = image->sprite()->resource_path();
    const Rect r = ui.screen_rect(object);
    out["rect"] = {pixels(r.x), pixels(r.y), pixels(r.w), pixels(r.h)};
    auto children = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < object.child_count(); ++i)
        if (const Object& child = object.child(i); !child.destroy_pending())
            children.push_back(describe(child, ui));
    out["children"] = std::move(children);
    return out;
}

} // namespace

nlohmann::ordered_json dump_objects(const World& world, UiSystem& ui) {
    auto objects = nlohmann::ordered_json::array();
    for (const Object* root : world.roots())
        if (!root->destroy_pending())
            objects.push_back(describe(*root, ui));
    return objects;
}

} // namespace engine::automation
