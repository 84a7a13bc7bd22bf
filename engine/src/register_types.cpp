// The engine's own component types, with the fields that scene and template files may set.
#include "register_types.h"
#include "core/animator_controller.h"

#include "core/field_value.h"
#include "engine/anim.h"
#include "engine/audio.h"
#include "engine/error.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

using json = nlohmann::json;

// Turns an alignment name from a scene or template file into the enum value by a linear search of
// a small fixed table. The match is exact and case-sensitive, so "MiddleCenter" is accepted and
// "middlecenter" is an error. A new alignment needs an entry in the table and its name in the
// error text below, which is written out by hand.
Text::Align parse_align(const json& value) {
    static const std::array<std::pair<const char*, Text::Align>, 5> names{{
        {"UpperLeft", Text::Align::UpperLeft},
        {"UpperCenter", Text::Align::UpperCenter},
        {"MiddleLeft", Text::Align::MiddleLeft},
        {"MiddleCenter", Text::Align::MiddleCenter},
        {"LowerCenter", Text::Align::LowerCenter},
    }};
    if (value.is_string())
        for (auto& [name, align] : names)
            if (value.get<std::string>() == name)
                return align;
    // Both a value that is not a string and an unknown name end here. dump() keeps the JSON form,
    // so the message tells the string "5" from the number 5.
    throw Error("expected one of UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter, got " +
                value.dump());
}

// [{"target": path, "component": type, "handler": name, "argument"?: int}], into the button's
// list of bindings for a click or a press.
void parse_bindings(std::vector<Button::Binding>& list, const char* what, const FieldValue& field,
                    FieldContext& ctx) {
    const json& value = field.json();
    if (!value.is_array())
        throw Error(std::string("expected a list of ") + what + " bindings, got " + value.dump());
    // Sized first: each target resolves later into its own element, which must stay put.
    list.clear();
    // Coming after clear(), this makes every element anew, so parsing the field a second time
    // cannot leave a handler or argument from the earlier list behind.
    list.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& entry = value[i];
        // The reference stays valid through the pass because the list does not grow inside the
        // loop.
        Button::Binding& b = list[i];
        // Prefix for the errors of this entry, counted from zero: the second click binding reports
        // as "click binding 1".
        const std::string at = std::string(what) + " binding " + std::to_string(i);
        if (!entry.is_object())
            throw Error(at + ": expected {\"target\", \"component\", \"handler\"}, got " + entry.dump());
        // All three keys are checked before any is read. contains() has to come first, since
        // operator[] on a const JSON object must not be given a missing key.
        for (const char* key : {"target", "component", "handler"})
            if (!entry.contains(key) || !entry[key].is_string())
                throw Error(at + ": \"" + key + "\" must be a string");
        parse_field(FieldValue(entry["target"]), b.target, ctx);
        b.component = entry["component"].get<std::string>();
        b.handler = entry["handler"].get<std::string>();
        // The name is looked up while the file is being parsed, so a component type has to be
        // registered before any file that binds to it is loaded.
        const ComponentType* type = Registry::instance().find(b.component);
        if (!type)
            throw Error(at + ": unknown component type \"" + b.component + "\"");
        // This proves only that the type offers the handler. Whether the target object carries
        // such a component is not checked here.
        if (!type->handlers.count(b.handler))
            throw Error(at + ": " + b.component + " has no handler \"" + b.handler + "\"");
        // A missing argument and an explicit null mean the same: b.argument stays as the resize
        // left it. An argument of 0 is a given value and is stored.
        if (entry.contains("argument") && !entry["argument"].is_null()) {
            int argument = 0;
            parse_field(FieldValue(entry["argument"]), argument, ctx);
            b.argument = argument;
        }
    }
}

} // namespace

// Each add() names a type and chains its fields. A field given as a member pointer has no setter
// or check of its own here; a lambda is used where the value must go through a setter, be checked,
// or be read in a special form. The strings are the names files use, so renaming one breaks the
// files that set it.
void register_engine_types() {
    Registry& r = Registry::instance();

    r.add<Canvas>("Canvas")
        .field("reference_resolution", &Canvas::reference_resolution)
        .field("sort_order", &Canvas::sort_order)
        .field("background", &Canvas::background);

    r.add<Image>("Image")
        .field("sprite",
               [](Image& image, const FieldValue& v, FieldContext& ctx) {
                   // Parsed into a local first, so a value that fails to parse throws before the
                   // image is touched, and a good one goes in through set_sprite. Color below
                   // follows the same pattern.
                   std::shared_ptr<Sprite> sprite;
                   parse_field(v, sprite, ctx);
                   image.set_sprite(std::move(sprite));
               })
        .field("color",
               [](Image& image, const FieldValue& v, FieldContext& ctx) {
                   Color c;
                   parse_field(v, c, ctx);
                   image.set_color(c);
               })
        .field("preserve_aspect", &Image::preserve_aspect)
        .field("extend_to_screen", &Image::extend_to_screen)
        .field("raycast_target", &Image::raycast_target)
        .field("corner_radius", &Image::corner_radius)
        .field("shadow", &Image::shadow)
        .field("shadow_color", &Image::shadow_color);

    r.add<Text>("Text")
        .field("text",
               [](Text& text, const FieldValue& v, FieldContext& ctx) {
                   std::string s;
                   parse_field(v, s, ctx);
                   text.set_text(std::move(s));
               })
        .field("font_size", &Text::font_size)
        .field("min_font_size", &Text::min_font_size)
        .field("bold", &Text::bold)
        .field("color", &Text::color)
        .field("align",
               [](Text& text, const FieldValue& v, FieldContext&) { text.align = parse_align(v.json()); });

    // Both lists share one parser and one format; the words "click" and "press" only tell them
    // apart in error messages.
    r.add<Button>("Button")
        .field("on_click", [](Button& button, const FieldValue& field,
                              FieldContext& ctx) { parse_bindings(button.on_click, "click", field, ctx); })
        .field("on_press", [](Button& button, const FieldValue& field,
                              FieldContext& ctx) { parse_bindings(button.on_press, "press", field, ctx); })
        .field("interactable", &Button::interactable)
        .field("keyboard_focus", &Button::keyboard_focus)
        .field("pressed_tint", &Button::pressed_tint)
        .field("caption", &Button::caption);

    r.add<Accessible>("Accessible")
        .field("role",
               [](Accessible& a, const FieldValue& v, FieldContext& ctx) {
                   parse_field(v, a.role, ctx);
                   // std::find compares each entry with the std::string role by its characters,
                   // not by pointer. A new role has to be added both here and in the message
                   // below.
                   static const std::array<const char*, 7> roles{"",      "button", "switch", "heading",
                                                                 "label", "image",  "hidden"};
                   if (std::find(roles.begin(), roles.end(), a.role) == roles.end())
                       throw Error("expected one of button, switch, heading, label, image, hidden, got \"" +
                                   a.role + "\"");
               })
        .field("name", &Accessible::name)
        .field("description", &Accessible::description)
        .field("live", &Accessible::live);

    r.add<GridLayout>("GridLayout")
        .field("cell_size", &GridLayout::cell_size)
        .field("spacing", &GridLayout::spacing)
        .field("constraint_count", &GridLayout::constraint_count)
        .field("padding_left", &GridLayout::padding_left)
        .field("padding_top", &GridLayout::padding_top)
        .field("center_horizontally", &GridLayout::center_horizontally);

    r.add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("inertia", &ScrollRect::inertia)
        .field("deceleration_rate", &ScrollRect::deceleration_rate)
        .field("wheel_step", &ScrollRect::wheel_step);

    r.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume",
               [](AudioSource& source, const FieldValue& v, FieldContext& ctx) {
                   // The starting value never reaches the source by itself: set_volume runs only
                   // after parse_field has returned without throwing.
                   float volume = 1.0f;
                   parse_field(v, volume, ctx);
                   source.set_volume(volume);
               })
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake);

    r.add<Animator>("Animator")
        .field("controller", [](Animator& animator, const FieldValue& v, FieldContext&) {
            // The controller's JSON is handed over whole instead of going through parse_field, so
            // its format is decided by set_controller, and the field context is not used.
            set_controller(animator, v.json());
        });
}

} // namespace engine
