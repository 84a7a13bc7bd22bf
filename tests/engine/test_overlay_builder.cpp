// The root every full-screen engine overlay is built on, and the overlays' buttons: the overlay
// takes the taps and the back key from the scene below it for as long as it lives, scene loads
// included.
#include "ui_test_support.h"

#include "input_state.h"
#include "services/overlay_builder.h"

#include <engine/input.h>

namespace engine::test {
namespace {

constexpr const char* scene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "TapCounter"}],
   "children": [
     {"name": "BtnPlay", "rect": {"pos": [0, 0], "size": [300, 150]},
      "components": [{"type": "Image"},
                     {"type": "Button", "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTap"}]}]}]}]})";

struct OverlayBuilder : UiFixture {
    TapCounter& scene_counter() { return *at("Canvas").get_component<TapCounter>(); }

    bool back_key_reaches_the_scene() {
        input::detail::begin_frame();
        input::detail::key_pressed("escape");
        return input::back_key_down();
    }
};

TEST_F(OverlayBuilder, AModalOverlayTakesTapsAndTheBackKeyFromTheSceneUntilItGoes) {
    show_scene(scene);
    const Vec2 play = centre_of("Canvas/BtnPlay");

    Object& modal =
        overlay::create_modal("Modal", 10, overlay::palette::with_alpha(overlay::palette::dark, 0x80));
    auto& counter = modal.add_component<TapCounter>();
    const Object& ok = overlay::add_button(modal, "BtnOk", "OK", overlay::palette::teal,
                                           {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 100}},
                                           {modal.handle(), "TapCounter", "OnTapWith", 3}, 32.0f, 14.0f);
    EXPECT_EQ(ok.find_child("Label")->get_component<Text>()->color, overlay::palette::dark)
        << "a dark label reads better on teal than a white one";
    ui_frame();

    tap(play);
    EXPECT_EQ(scene_counter().taps, 0);
    EXPECT_EQ(ui->last_tapped_path(), "Modal/Backdrop");
    tap(centre_of("Modal/BtnOk"));
    EXPECT_EQ(counter.taps, 1);
    EXPECT_EQ(counter.last_argument, 3);
    EXPECT_FALSE(back_key_reaches_the_scene());
    EXPECT_TRUE(input::detail::overlay_back_key_down());

    // A scene load under it leaves the overlay in charge.
    show_scene(scene);
    ASSERT_EQ(world->find("Modal"), &modal);
    tap(centre_of("Canvas/BtnPlay"));
    EXPECT_EQ(scene_counter().taps, 0);
    EXPECT_FALSE(back_key_reaches_the_scene());

    world->destroy(modal);
    ui_frame();
    tap(centre_of("Canvas/BtnPlay"));
    EXPECT_EQ(scene_counter().taps, 1);
    EXPECT_TRUE(back_key_reaches_the_scene());
}

} // namespace
} // namespace engine::test
