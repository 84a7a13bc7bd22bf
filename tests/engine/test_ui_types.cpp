// The engine's component types as scene files set them: every field lands, and a bad value
// stops the scene with the file, the line and what was wrong.
#include "ui_test_support.h"

#include "engine/anim.h"
#include "engine/audio.h"

namespace engine::test {
namespace {

using UiTypes = UiFixture;

// Loads one scene that sets fields on each component type, then finds every component by its
// object path and compares it with the JSON. The objects also serve each other: the button calls
// the canvas's TapCounter, and the scroll view points at Grid and Pic.
TEST_F(UiTypes, FieldsFromAFileLandOnTheComponents) {
    show_scene(R"({"objects": [{"name": "Canvas",
      "components": [{"type": "Canvas", "reference_resolution": [1080, 1920], "sort_order": 3, "background": "#11223344"},
                     {"type": "TapCounter"}],
      "children": [
        {"name": "Pic", "components": [{"type": "Image", "sprite": "Pictures/wide", "color": "#ff000080", "preserve_aspect": false,
                                        "raycast_target": false, "corner_radius": 12, "shadow": 4, "shadow_color": "#01020304"}]},
        {"name": "Label", "components": [{"type": "Text", "text": "Hello", "font_size": 50, "min_font_size": 20, "bold": true,
                                          "color": "#0a0b0c", "align": "UpperLeft"}]},
        {"name": "Btn", "components": [{"type": "Button", "interactable": false, "pressed_tint": "#808080",
                                        "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTapWith", "argument": 4},
                                                     {"target": "Canvas", "component": "TapCounter", "handler": "OnTap"}]}]},
        {"name": "Grid", "components": [{"type": "GridLayout", "cell_size": [10, 20], "spacing": [1, 2], "constraint_count": 4,
                                         "padding_left": 5, "padding_top": 6, "center_horizontally": false}]},
        {"name": "Scroll", "components": [{"type": "ScrollRect", "content": "Canvas/Grid", "viewport": "Canvas/Pic",
                                           "horizontal": true, "vertical": false, "inertia": false, "deceleration_rate": 0.5}]},
        {"name": "Sound", "components": [{"type": "AudioSource", "clip": "Pictures/tone", "volume": 0.3, "loop": true, "play_on_awake": false}]},
        {"name": "Anim", "components": [{"type": "Animator", "controller": {"entry": "Idle", "clips": {"Idle": {"length": 1}}}}]}]}]})");
    // A scene that fails to load has an empty name, so this stops the test before the lookups
    // below dereference components that do not exist, and prints the log that says why.
    ASSERT_EQ(world->scene_name(), "Fixture") << log.joined();

    const auto& canvas = *at("Canvas").get_component<Canvas>();
    EXPECT_EQ(canvas.reference_resolution, (Vec2{1080, 1920}));
    EXPECT_EQ(canvas.sort_order, 3);
    // Eight hex digits are read as red, green, blue and alpha, so the last pair, 44, is the alpha.
    EXPECT_EQ(canvas.background, (Color{0x11, 0x22, 0x33, 0x44}));

    const auto& image = *at("Canvas/Pic").get_component<Image>();
    ASSERT_NE(image.sprite(), nullptr);
    EXPECT_EQ(image.sprite()->resource_path(), "Pictures/wide");
    EXPECT_EQ(image.color(), (Color{255, 0, 0, 0x80}));
    EXPECT_FALSE(image.preserve_aspect);
    EXPECT_FALSE(image.raycast_target);
    EXPECT_EQ(image.corner_radius, 12.0f);
    EXPECT_EQ(image.shadow, 4.0f);
    EXPECT_EQ(image.shadow_color, (Color{1, 2, 3, 4}));

    const auto& text = *at("Canvas/Label").get_component<Text>();
    EXPECT_EQ(text.text(), "Hello");
    EXPECT_EQ(text.font_size, 50.0f);
    EXPECT_EQ(text.min_font_size, 20.0f);
    EXPECT_TRUE(text.bold);
    // Six hex digits leave out the alpha, which becomes 255: "#0a0b0c" gives 10, 11, 12, 255.
    EXPECT_EQ(text.color, (Color{10, 11, 12, 255}));
    EXPECT_EQ(text.align, Text::Align::UpperLeft);

    auto& button = *at("Canvas/Btn").get_component<Button>();
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(button.pressed_tint, (Color{128, 128, 128, 255}));
    // Must stop here on a wrong size, since the lines below index both bindings.
    ASSERT_EQ(button.on_click.size(), 2u);
    EXPECT_EQ(button.on_click[0].target, at("Canvas").handle());
    EXPECT_EQ(button.on_click[0].argument, 4);
    // The argument is optional, so a binding without one stays distinct from one that passes 0.
    EXPECT_FALSE(button.on_click[1].argument.has_value());
    // The button was loaded with interactable false, yet a direct click() still runs its bindings.
    button.click(); // the bindings call through, in order
    // Both handlers count a tap, 1 + 1 = 2, and the 4 passed by the first binding is still there
    // after OnTap has run.
    EXPECT_EQ(at("Canvas").get_component<TapCounter>()->taps, 2);
    EXPECT_EQ(at("Canvas").get_component<TapCounter>()->last_argument, 4);

    const auto& grid = *at("Canvas/Grid").get_component<GridLayout>();
    EXPECT_EQ(grid.cell_size, (Vec2{10, 20}));
    EXPECT_EQ(grid.spacing, (Vec2{1, 2}));
    EXPECT_EQ(grid.constraint_count, 4);
    EXPECT_EQ(grid.padding_left, 5.0f);
    EXPECT_EQ(grid.padding_top, 6.0f);
    EXPECT_FALSE(grid.center_horizontally);

    const auto& scroll = *at("Canvas/Scroll").get_component<ScrollRect>();
    // The file names content and viewport by path from the root object; the component holds
    // handles to them.
    EXPECT_EQ(scroll.content, at("Canvas/Grid").handle());
    EXPECT_EQ(scroll.viewport, at("Canvas/Pic").handle());
    EXPECT_TRUE(scroll.horizontal);
    EXPECT_FALSE(scroll.vertical);
    EXPECT_FALSE(scroll.inertia);
    EXPECT_EQ(scroll.deceleration_rate, 0.5f);

    const auto& sound = *at("Canvas/Sound").get_component<AudioSource>();
    ASSERT_NE(sound.clip, nullptr);
    // 0.3 has no exact binary form, so it is compared with a tolerance; the 0.5 above is exact and
    // can use EXPECT_EQ.
    EXPECT_NEAR(sound.volume(), 0.3f, 1e-6f);
    EXPECT_TRUE(sound.loop);
    EXPECT_FALSE(sound.is_playing());

    // Idle is the controller's entry clip, so it is current after loading without any call to play
    // it.
    EXPECT_EQ(at("Canvas/Anim").get_component<Animator>()->current_clip(), "Idle");
}

// One faulty component as JSON text, and a fragment of the message it must produce.
struct BadField {
    const char* component;
    const char* message;
};

// UiFixture is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UiTypesBadField : public UiFixture, public ::testing::WithParamInterface<BadField> {};

// The line breaks inside the raw string matter: the component is spliced in on the third line,
// which is where "Fixture.json:3" comes from. Reflowing the JSON means changing that number.
TEST_P(UiTypesBadField, StopsTheSceneWithFileLineAndReason) {
    show_scene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "TapCounter"}],
      "children": [{"name": "Thing",
        "components": [)" +
               std::string(GetParam().component) + "]}]}]}");
    // One bad field drops the whole scene, including the valid Canvas.
    EXPECT_EQ(world->scene_name(), "");
    EXPECT_EQ(log.count({"Fixture.json:3", GetParam().message}), 1u) << log.joined();
}

// Canvas carries a real TapCounter, so each binding case fails only for its own mistake, such as
// OnTop for OnTap, and does so at load rather than at the first tap.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiTypesBadField,
    ::testing::Values(
        BadField{R"({"type": "Text", "align": "Centre"})", "expected one of UpperLeft"},
        BadField{R"({"type": "Button", "on_click": {"target": "Canvas"}})",
                 "expected a list of click bindings"},
        BadField{
            R"({"type": "Button", "on_click": [{"target": "Canvas", "component": "Nope", "handler": "OnTap"}]})",
            "unknown component type \"Nope\""},
        BadField{
            R"({"type": "Button", "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTop"}]})",
            "TapCounter has no handler \"OnTop\""},
        BadField{R"({"type": "Button", "on_click": [{"component": "TapCounter", "handler": "OnTap"}]})",
                 "\"target\" must be a string"},
        BadField{R"({"type": "Image", "color": "red"})", "Image.color: expected a colour"},
        BadField{R"({"type": "GridLayout", "cell_size": 100})", "GridLayout.cell_size: expected [x, y]"}));

} // namespace
} // namespace engine::test
