// Taps: the topmost target under the pointer takes them, across canvases by sort order; a drag
// in a scroll view cancels the press; animations move what taps hit; tap_point scrolls first.
#include "ui_test_support.h"

namespace engine::test {
namespace {

// A scene canvas with a button in the middle, and an overlay canvas created before it but
// sorted above it, holding a full-screen background and its own small button.
std::string scene_with_overlay(bool overlay_active, bool overlay_catches) {
    return std::string(R"({"objects": [
      {"name": "Overlay", "active": )") +
           (overlay_active ? "true" : "false") + R"(,
       "components": [{"type": "Canvas", "sort_order": 10}],
       "children": [
         {"name": "Dim", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
          "components": [{"type": "Image", "color": "#00000080", "raycast_target": )" +
           (overlay_catches ? "true" : "false") + R"(}]},
         {"name": "BtnClose", "rect": {"pos": [0, 400], "size": [200, 100]},
          "components": [{"type": "Image"},
                         {"type": "Button", "on_click": [{"target": "Overlay", "component": "TapCounter", "handler": "OnTap"}]}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "TapCounter"}],
       "children": [
         {"name": "BtnPlay", "rect": {"pos": [0, 0], "size": [300, 150]},
          "components": [{"type": "Image"},
                         {"type": "Button", "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTapWith", "argument": 7}]}],
          "children": [{"name": "Label", "components": [{"type": "Text", "text": "Play"}]}]},
         {"name": "BtnOff", "rect": {"pos": [0, -300], "size": [300, 150]},
          "components": [{"type": "Image"},
                         {"type": "Button", "interactable": false, "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTap"}]}]}]}]})";
}

struct UiInput : UiFixture {
    TapCounter& scene_counter() { return *at("Canvas").get_component<TapCounter>(); }
};

TEST_F(UiInput, TapCallsTheBoundHandlerOnce) {
    show_scene(scene_with_overlay(false, true));
    Object& play = at("Canvas/BtnPlay");
    const Vec2 p = centre_of("Canvas/BtnPlay");

    send(platform::Event::Type::PointerDown, p.x, p.y);
    EXPECT_TRUE(play.get_component<Button>()->pressed());
    send(platform::Event::Type::PointerUp, p.x, p.y);
    EXPECT_FALSE(play.get_component<Button>()->pressed());
    EXPECT_EQ(scene_counter().taps, 0); // delivered after the input step
    ui->deliver_clicks();
    EXPECT_EQ(scene_counter().taps, 1);
    EXPECT_EQ(scene_counter().last_argument, 7);
    EXPECT_EQ(ui->last_tapped_path(), "Canvas/BtnPlay");
    EXPECT_EQ(ui->tap_count(), 1u);

    // Pressed on the button, released off it: no tap. Released over nothing: not counted.
    send(platform::Event::Type::PointerDown, p.x, p.y);
    send(platform::Event::Type::PointerMove, 3, 3);
    EXPECT_FALSE(play.get_component<Button>()->pressed());
    send(platform::Event::Type::PointerUp, 3, 3);
    ui->deliver_clicks();
    EXPECT_EQ(scene_counter().taps, 1);
    EXPECT_EQ(ui->tap_count(), 1u);

    // A button that is not interactable takes the tap without calling anything.
    tap(centre_of("Canvas/BtnOff"));
    EXPECT_EQ(scene_counter().taps, 1);
    EXPECT_EQ(ui->last_tapped_path(), "Canvas/BtnOff");
    EXPECT_EQ(ui->tap_count(), 2u);
}

// What a button's press and click bindings call, in order.
struct PressRecorder : Component {
    std::string calls;
    void OnPress() { calls += "press "; }
    void OnTap() { calls += "tap "; }
};

TEST_F(UiInput, APressCallsThePressBindingsAfterTheInputStepAndBeforeTheTap) {
    static const bool registered = [] {
        Registry::instance()
            .add<PressRecorder>("PressRecorder")
            .handler("OnPress", &PressRecorder::OnPress)
            .handler("OnTap", &PressRecorder::OnTap);
        return true;
    }();
    ASSERT_TRUE(registered);
    const auto button = [](const char* name, int y, bool interactable) {
        return std::string(R"({"name": ")") + name + R"(", "rect": {"pos": [0, )" + std::to_string(y) +
               R"(], "size": [300, 150]}, "components": [{"type": "Image"}, {"type": "Button", "interactable": )" +
               (interactable ? "true" : "false") +
               R"(, "on_press": [{"target": "Canvas", "component": "PressRecorder", "handler": "OnPress"}],
                    "on_click": [{"target": "Canvas", "component": "PressRecorder", "handler": "OnTap"}]}]})";
    };
    show_scene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "PressRecorder"}],
        "children": [)" +
        button("Btn", 0, true) + "," + button("BtnOff", -300, false) + "]}]}");
    std::string& calls = at("Canvas").get_component<PressRecorder>()->calls;
    const Vec2 p = centre_of("Canvas/Btn");

    send(platform::Event::Type::PointerDown, p.x, p.y);
    EXPECT_EQ(calls, "") << "called inside the input step";
    ui->deliver_clicks();
    EXPECT_EQ(calls, "press ");
    send(platform::Event::Type::PointerUp, p.x, p.y);
    ui->deliver_clicks();
    EXPECT_EQ(calls, "press tap ");

    // Pressed and let go within one frame: the press first. Released off the button: no tap.
    calls.clear();
    tap(p);
    send(platform::Event::Type::PointerDown, p.x, p.y);
    send(platform::Event::Type::PointerMove, 3, 3);
    send(platform::Event::Type::PointerUp, 3, 3);
    ui_frame();
    EXPECT_EQ(calls, "press tap press ");

    // A button that takes no taps calls nothing on a press either.
    calls.clear();
    tap(centre_of("Canvas/BtnOff"));
    EXPECT_EQ(calls, "");

    // Return on the focused button presses it, then taps it.
    platform::Event key = platform::Event::of(platform::Event::Type::Key);
    for (const char* name : {"tab", "return"}) {
        key.key = name;
        ui->handle_event(key);
        ui->deliver_clicks();
    }
    EXPECT_EQ(calls, "press tap ");
}

TEST_F(UiInput, OverlayCatchesTapsMeantForWhatLiesBelow) {
    show_scene(scene_with_overlay(true, true));
    tap(centre_of("Canvas/BtnPlay"));
    EXPECT_EQ(scene_counter().taps, 0);
    EXPECT_EQ(ui->last_tapped_path(), "Overlay/Dim");
    EXPECT_EQ(ui->tap_count(), 1u);

    // The overlay's own button, above its background, gets its tap.
    at("Overlay").add_component<TapCounter>();
    tap(centre_of("Overlay/BtnClose"));
    EXPECT_EQ(at("Overlay").get_component<TapCounter>()->taps, 1);
    EXPECT_EQ(ui->last_tapped_path(), "Overlay/BtnClose");

    // Once the overlay goes, taps reach the scene again.
    at("Overlay").set_active(false);
    ui_frame();
    tap(centre_of("Canvas/BtnPlay"));
    EXPECT_EQ(scene_counter().taps, 1);
}

TEST_F(UiInput, OverlayThatCatchesNothingLetsTapsThrough) {
    show_scene(scene_with_overlay(true, false));
    tap(centre_of("Canvas/BtnPlay"));
    EXPECT_EQ(scene_counter().taps, 1);
}

TEST_F(UiInput, AnimatedButtonIsHitWhereItIsDrawn) {
    show_scene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "TapCounter"}], "children": [
        {"name": "Panel", "components": [
           {"type": "Animator", "controller": {"entry": "Open", "clips": {"Open": {"length": 0.5, "loop": false,
              "position": [[0, 200, 0], [0.5, 200, 0]], "scale": [[0, 0.5], [0.5, 0.5]]}}}}],
         "children": [{"name": "Btn", "rect": {"pos": [0, 0], "size": [200, 200]},
                       "components": [{"type": "Image"},
                                      {"type": "Button", "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTap"}]}]}]}]}]})");
    ui_frame();
    const float scale = ui->scale();
    const Vec2 centre{180.0f, 320.0f}; // the canvas centre on a 360x640 screen
    // Drawn half size, 200 units to the right of where its layout puts it.
    const Rect r = ui->screen_rect(at("Canvas/Panel/Btn"));
    EXPECT_NEAR(r.w, 100.0f * scale, 1e-3f);
    EXPECT_NEAR(r.x + r.w / 2, centre.x + 200.0f * scale, 1e-3f);

    tap(centre); // where the layout alone would put it: nothing there
    EXPECT_EQ(scene_counter().taps, 0);
    tap({centre.x + 200.0f * scale + 70.0f * scale,
         centre.y}); // inside the full size, outside the drawn half
    EXPECT_EQ(scene_counter().taps, 0);
    tap({centre.x + 200.0f * scale, centre.y});
    EXPECT_EQ(scene_counter().taps, 1);
}

// A vertical list of 12 buttons of 100 units in a 300-unit viewport.
std::string list_of_buttons() {
    std::string rows;
    for (int i = 0; i < 12; ++i)
        rows +=
            std::string(i ? "," : "") +
            R"({"name": "Item", "components": [{"type": "Image"}, {"type": "Button", "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTapWith", "argument": )" +
            std::to_string(i) + "}]}]}";
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "TapCounter"}], "children": [
        {"name": "Scroll", "rect": {"pos": [0, 0], "size": [400, 300]},
         "components": [{"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport"}],
         "children": [{"name": "Viewport", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 0]},
                       "children": [{"name": "Content", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 1200]},
                                     "components": [{"type": "GridLayout", "cell_size": [400, 100], "constraint_count": 1}],
                                     "children": [)" +
           rows + "]}]}]}]}]}";
}

TEST_F(UiInput, DragInAScrollViewScrollsAndCancelsThePress) {
    show_scene(list_of_buttons());
    Object& content = at("Canvas/Scroll/Viewport/Content");
    const float top = content.world_rect().y;
    const Vec2 p = centre_of("Canvas/Scroll/Viewport/Content/Item[1]");

    // A little wobble is still a tap.
    send(platform::Event::Type::PointerDown, p.x, p.y);
    send(platform::Event::Type::PointerMove, p.x, p.y - 6);
    send(platform::Event::Type::PointerUp, p.x, p.y - 6);
    ui_frame();
    EXPECT_EQ(scene_counter().taps, 1);
    EXPECT_EQ(scene_counter().last_argument, 1);
    EXPECT_EQ(content.world_rect().y, top);

    // Further than the threshold it is a drag: the list moves with the pointer, no tap.
    Button& item = *at("Canvas/Scroll/Viewport/Content/Item[1]").get_component<Button>();
    send(platform::Event::Type::PointerDown, p.x, p.y);
    EXPECT_TRUE(item.pressed());
    send(platform::Event::Type::PointerMove, p.x, p.y - 30);
    EXPECT_FALSE(item.pressed());
    send(platform::Event::Type::PointerUp, p.x, p.y - 30);
    ui_frame();
    EXPECT_EQ(scene_counter().taps, 1);
    EXPECT_NEAR(content.world_rect().y - top, 30.0f / ui->scale(), 1e-2f);
}

TEST_F(UiInput, TapPointScrollsAnItemIntoViewAndOnlyWhatIsSeenIsHit) {
    show_scene(list_of_buttons());
    Object& last = at("Canvas/Scroll/Viewport/Content/Item[11]");
    const Rect viewport = ui->screen_rect(at("Canvas/Scroll/Viewport"));
    const Rect hidden = ui->screen_rect(last);
    ASSERT_GT(hidden.y, viewport.y + viewport.h);

    // Below the viewport the item is clipped away: a tap there does not reach it.
    at("Canvas").add_component<Image>().set_color({0, 0, 0, 0});
    ui_frame();
    tap({hidden.x + hidden.w / 2, viewport.y + viewport.h + 20});
    EXPECT_EQ(scene_counter().taps, 0);

    const Vec2 p = ui->tap_point(last);
    const Rect shown = ui->screen_rect(last);
    EXPECT_GE(shown.y, viewport.y - 1e-3f);
    EXPECT_LE(shown.y + shown.h, viewport.y + viewport.h + 1e-3f);
    ui_frame();
    tap(p);
    EXPECT_EQ(scene_counter().taps, 1);
    EXPECT_EQ(scene_counter().last_argument, 11);
    EXPECT_EQ(ui->last_tapped_path(), "Canvas/Scroll/Viewport/Content/Item[11]");
}

} // namespace
} // namespace engine::test
