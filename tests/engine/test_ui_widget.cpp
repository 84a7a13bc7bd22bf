// A widget the engine's UI has never heard of: its own class and its registration are all it
// takes to be laid out, drawn, clipped, hit, pressed, tapped and shown in the dump.
#include "ui_test_support.h"

#include "automation/dump.h"
#include "ui/painter.h"
#include "ui/widget_dirty.h"

#include <array>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// A square of colour that counts its taps, turns dark while pressed and keeps its first child
// as wide as itself.
class Swatch : public Widget {
  public:
    // Registered as a scene field. The Low swatch sets no colour, so the clipping test expects
    // this default green.
    Color color{0, 160, 0, 255};
    int taps = 0;
    // Tests only ask that this is above zero, not how many passes a frame takes.
    int layouts = 0;

    // Sets the child's size_delta.x, which equals its width only while its left and right anchors
    // coincide, as Bar's do at 0.5.
    void layout() override {
        ++layouts;
        if (object().child_count() > 0) {
            RectTransform& rt = object().child(0).edit_rect_transform();
            // Writes only on a difference, so repeated layouts settle: Bar goes from 10 to 200 on
            // the first pass, and the next finds 200 and leaves it.
            if (rt.size_delta.x != object().world_rect().w)
                rt.size_delta.x = object().world_rect().w;
        }
    }
    // Chooses the colour at draw time and leaves the color field alone, so releasing brings the
    // scene's colour back.
    void draw(Painter& painter) const override {
        using ui_detail::DrawCommand;
        const Color shown = m_pressed ? Color{20, 20, 20, 255} : color;
        painter.push(DrawCommand::make(DrawCommand::Kind::Fill, painter.rect(), shown));
    }
    // Stops the pointer here, which keeps a press on the swatch from also pressing the button
    // beneath it.
    PointerFilter pointer_filter() const override { return PointerFilter::Stop; }
    bool tap_target() const override { return true; }
    void show_pressed(bool pressed) override {
        m_pressed = pressed;
        // m_pressed is a plain member that draw() reads, so the UI has to be told that the look
        // has changed.
        ui_detail::mark_dirty(*this);
    }
    void on_tap() override { ++taps; }
    void describe(DumpFields& fields) const override { fields.add("taps", std::to_string(taps)); }

  private:
    bool m_pressed = false;
};

// A button filling the middle of the screen, a swatch on it, and a second swatch in a scroll
// view's content that reaches below the viewport.
const char* const swatch_scene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "background": "#ffffff"}, {"type": "TapCounter"}],
   "children": [
     {"name": "Button", "rect": {"pos": [0, 200], "size": [600, 400]},
      "components": [{"type": "Image", "color": "#ff0000"},
                     {"type": "Button", "on_click": [{"target": "Canvas", "component": "TapCounter", "handler": "OnTap"}]}],
      "children": [{"name": "Swatch", "rect": {"anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "size": [200, 200]},
                    "components": [{"type": "Swatch", "color": "#0000ff"}],
                    "children": [{"name": "Bar", "rect": {"anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pos": [0, -150], "size": [10, 20]}}]}]},
     {"name": "Scroll", "rect": {"pos": [0, -300], "size": [600, 200]},
      "components": [{"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport"}],
      "children": [{"name": "Viewport", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
                    "children": [{"name": "Content", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "size": [0, 400]},
                                  "children": [{"name": "Low", "rect": {"anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -100], "size": [100, 200]},
                                                "components": [{"type": "Swatch"}]}]}]}]}]}]})";

struct UiWidget : UiFixture {
    // Registers the type before a test loads its scene, because the loader rejects component names
    // it does not know.
    UiWidget() { Registry::instance().add<Swatch>("Swatch").field("color", &Swatch::color); }

    // Reads a single pixel, truncating the position to whole pixels. A failed read is reported by
    // the EXPECT, and a buffer of the wrong size gives black instead of an out-of-range access.
    std::array<std::uint8_t, 3> pixel(Vec2 at) {
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(platform->read_pixels_rgb24(static_cast<int>(at.x), static_cast<int>(at.y), 1, 1, rgb));
        return rgb.size() == 3 ? std::array<std::uint8_t, 3>{rgb[0], rgb[1], rgb[2]}
                               : std::array<std::uint8_t, 3>{};
    }
    Swatch& swatch(std::string_view path) { return *at(path).get_component<Swatch>(); }
    int button_taps() { return at("Canvas").get_component<TapCounter>()->taps; }
};

// Searches depth first, a node before its children, and returns nullptr if no path matches. The
// result points into the given tree, so the dump must outlive it. Each visited node needs "path"
// and "children", as at() throws without them.
const nlohmann::ordered_json* entry_at(const nlohmann::ordered_json& nodes, const std::string& path) {
    for (const auto& node : nodes) {
        if (node.at("path") == path)
            return &node;
        if (const auto* found = entry_at(node.at("children"), path))
            return found;
    }
    return nullptr;
}

using Colour = std::array<std::uint8_t, 3>;

// Follows one swatch through a press and release, then taps the button beside it. The tap counts
// carry over from step to step, so the order of the steps matters.
TEST_F(UiWidget, ANewWidgetIsLaidOutDrawnPressedTappedAndDumped) {
    show_scene(swatch_scene);
    const Vec2 centre = centre_of("Canvas/Button/Swatch");
    EXPECT_GT(swatch("Canvas/Button/Swatch").layouts, 0);
    EXPECT_FLOAT_EQ(at("Canvas/Button/Swatch/Bar").world_rect().w, 200.0f) << "laid out by the swatch";
    EXPECT_EQ(pixel(centre), (Colour{0, 0, 255}));

    // Pressed: the swatch draws its pressed look; the button below keeps its own.
    send(platform::Event::Type::PointerDown, centre.x, centre.y);
    // The frame between sending the event and reading the pixel lets the press be handled and
    // drawn.
    ui_frame();
    EXPECT_EQ(pixel(centre), (Colour{20, 20, 20}));
    EXPECT_FALSE(at("Canvas/Button").get_component<Button>()->pressed());
    send(platform::Event::Type::PointerUp, centre.x, centre.y);
    ui_frame();
    EXPECT_EQ(pixel(centre), (Colour{0, 0, 255}));
    EXPECT_EQ(swatch("Canvas/Button/Swatch").taps, 1);
    EXPECT_EQ(button_taps(), 0) << "the nearest tap target takes the tap";
    EXPECT_EQ(ui->last_tapped_path(), "Canvas/Button/Swatch");

    // Beside the swatch (clear of the pressed button's shrink) the button is hit as before.
    const Rect button = ui->screen_rect(at("Canvas/Button"));
    // The swatch is 200 square in the middle of a 600 by 400 button, so it starts 200 in from the
    // side and 100 from the top; a point 20 in from the corner misses it.
    tap({button.x + 20, button.y + 20});
    EXPECT_EQ(ui->last_tapped_path(), "Canvas/Button");
    EXPECT_EQ(button_taps(), 1);
    EXPECT_EQ(swatch("Canvas/Button/Swatch").taps, 1);

    const auto dump = automation::dump_objects(*world, *ui);
    const auto* entry = entry_at(dump, "Canvas/Button/Swatch");
    ASSERT_NE(entry, nullptr);
    // describe() adds the count as text, hence "1" and not 1. A missing entry yields the empty
    // default and fails the comparison.
    EXPECT_EQ(entry->value("taps", ""), "1");
}

// Low starts 100 below the top of the content and is 200 tall, so it spans 100 to 300 while the
// viewport ends at 200: its lower half is cut off.
TEST_F(UiWidget, ScrollViewportClipsItsDrawingAndItsHits) {
    show_scene(swatch_scene);
    const Rect view = ui->screen_rect(at("Canvas/Scroll/Viewport"));
    const Rect low = ui->screen_rect(at("Canvas/Scroll/Viewport/Content/Low"));
    ASSERT_GT(low.y + low.h, view.y + view.h) << "the swatch reaches below the viewport";
    const float x = low.x + low.w * 0.5f;
    // Both points share Low's middle x and lie 5 either side of the viewport's bottom edge, so
    // only clipping can tell them apart.
    const Vec2 seen{x, view.y + view.h - 5};
    const Vec2 cut{x, view.y + view.h + 5};
    EXPECT_EQ(pixel(seen), (Colour{0, 160, 0}));
    // White is the canvas background, which shows because nothing else in the scene draws there.
    EXPECT_EQ(pixel(cut), (Colour{255, 255, 255}));

    // The hidden point goes first, while the count is still 0; the second tap then shows that the
    // swatch can be hit at all.
    tap(cut);
    EXPECT_EQ(swatch("Canvas/Scroll/Viewport/Content/Low").taps, 0) << "what the viewport hides is not hit";
    tap(seen);
    EXPECT_EQ(swatch("Canvas/Scroll/Viewport/Content/Low").taps, 1);
}

} // namespace
} // namespace engine::test
