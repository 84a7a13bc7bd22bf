// The focus ring as drawn: around the focused object, and cut at the edge of the scroll view it
// lies in, so that an item scrolled half out does not draw its ring over what is around the list.
#include "ui_test_support.h"

#include "engine/capture.h"
#include "engine/ui/layout.h"

namespace engine::test {
namespace {

// A header bar, and 12 units under it a list of 12 buttons of 100 units in a 300-unit viewport.
std::string header_over_a_list() {
    std::string rows;
    for (int i = 0; i < 12; ++i)
        rows +=
            std::string(i ? "," : "") +
            R"({"name": "Item", "components": [{"type": "Image", "color": "#2EC4B6"}, {"type": "Button"}]})";
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "background": "#FFF4E0"}], "children": [
        {"name": "Header", "rect": {"pos": [0, 262], "size": [720, 200]},
         "components": [{"type": "Image", "color": "#FF8C42"}]},
        {"name": "Scroll", "rect": {"pos": [0, 0], "size": [400, 300]},
         "components": [{"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport"}],
         "children": [{"name": "Viewport", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 0]},
                       "children": [{"name": "Content", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 1420]},
                                     "components": [{"type": "GridLayout", "cell_size": [360, 100], "spacing": [0, 20], "constraint_count": 1, "center_horizontally": true}],
                                     "children": [)" +
           rows + "]}]}]}]}]}";
}

struct UiFocus : UiFixture {
    void key(const char* name) {
        platform::Event e;
        e.type = platform::Event::Type::Key;
        e.key = name;
        ui->handle_event(e);
        ui_frame();
    }
    // How many pixels of the ring's dark band (#141414) lie in the rectangle.
    int ring_pixels_in(Rect r) {
        Texture2D texture(platform->width(), platform->height());
        texture.read_pixels(0, 0, platform->width(), platform->height(), 0, 0);
        const auto& rgb = texture.pixels();
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(texture.height(), static_cast<int>(r.y + r.h)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(texture.width(), static_cast<int>(r.x + r.w)); ++x) {
                const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * texture.width() + x) * 3];
                n += p[0] == 20 && p[1] == 20 && p[2] == 20;
            }
        return n;
    }
};

TEST_F(UiFocus, TheRingOfAnItemScrolledHalfOutIsCutAtTheListsEdge) {
    show_scene(header_over_a_list());
    key("down");
    ASSERT_EQ(ui->focused(), &at("Canvas/Scroll/Viewport/Content/Item"));
    ASSERT_TRUE(ui->focus_ring_shown());
    const Rect header = ui->screen_rect(at("Canvas/Header"));
    const Rect viewport = ui->screen_rect(at("Canvas/Scroll/Viewport"));
    const Rect item = ui->screen_rect(at("Canvas/Scroll/Viewport/Content/Item"));
    // At rest the whole ring shows, above the item too (in the gap under the header).
    EXPECT_GT(ring_pixels_in({item.x - 8, item.y - 8, item.w + 16, 8}), 0);
    EXPECT_EQ(ring_pixels_in(header), 0);

    // Scrolled half out of the top by the program (not by the user, which would hide the ring).
    auto& scroll = *at("Canvas/Scroll").get_component<ScrollRect>();
    scroll.set_vertical_normalized_position(1.0f - 50.0f / 1120.0f);
    ui_frame();
    const Rect moved = ui->screen_rect(at("Canvas/Scroll/Viewport/Content/Item"));
    ASSERT_LT(moved.y, viewport.y - 10) << "the item reaches up behind the header";
    ASSERT_LT(moved.y, header.y + header.h);
    EXPECT_EQ(ring_pixels_in(header), 0) << "no ring over the header";
    EXPECT_GT(ring_pixels_in({moved.x - 8, viewport.y, 8, moved.y + moved.h - viewport.y}), 0)
        << "the part of the ring inside the list still shows";
}

} // namespace
} // namespace engine::test
