// Grid positions after one layout pass, and scroll views: limits, normalised positions, drags,
// the wheel and inertia.
#include "ui_test_support.h"

#include <cmath>

namespace engine::test {
namespace {

struct GridCase {
    int columns;
    int children;
    bool centred;
    float padding_left;
};

class GridLayoutTest : public UiFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, PlacesChildrenRowByRowFromTheTopLeft) {
    const GridCase c = GetParam();
    std::string children;
    for (int i = 0; i < c.children; ++i)
        children += std::string(i ? "," : "") + R"({"name": "Cell"})";
    // One inactive child in the middle takes no cell.
    children += R"(, {"name": "Hidden", "active": false})";
    show_scene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Grid", "rect": {"anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1], "pos": [20, -40], "size": [600, 900]},
         "components": [{"type": "GridLayout", "cell_size": [100, 80], "spacing": [10, 20], "padding_top": 15,
                         "padding_left": )" +
               std::to_string(c.padding_left) + R"(, "constraint_count": )" + std::to_string(c.columns) +
               R"(, "center_horizontally": )" + (c.centred ? "true" : "false") + R"(}],
         "children": [)" +
               children + "]}]}]}");

    const int used = std::min(c.columns, c.children);
    const float block = used * 100.0f + (used - 1) * 10.0f;
    const float left = c.centred ? c.padding_left + (600.0f - c.padding_left - block) / 2 : c.padding_left;
    const float grid_top = 1280.0f - 40.0f;
    Object& grid = at("Canvas/Grid");
    for (int i = 0; i < c.children; ++i) {
        const Rect r = grid.child(static_cast<std::size_t>(i)).world_rect();
        const int col = i % c.columns, row = i / c.columns;
        SCOPED_TRACE("child " + std::to_string(i));
        EXPECT_NEAR(r.x, 20.0f + left + col * 110.0f, 1e-3f);
        EXPECT_NEAR(r.y + r.h, grid_top - 15.0f - row * 100.0f, 1e-3f);
        EXPECT_NEAR(r.w, 100.0f, 1e-3f);
        EXPECT_NEAR(r.h, 80.0f, 1e-3f);
    }
    // Laid out once, the grid leaves the world clean: an idle frame draws nothing.
    EXPECT_FALSE(ui->draw());
}

INSTANTIATE_TEST_SUITE_P(ColumnCounts, GridLayoutTest,
                         ::testing::Values(GridCase{1, 3, true, 0}, GridCase{2, 5, true, 0},
                                           GridCase{3, 10, true, 0}, GridCase{3, 2, true, 0},
                                           GridCase{5, 12, false, 0}, GridCase{4, 9, false, 12},
                                           GridCase{3, 7, true, 30}));

// A vertical list: a 400x300 viewport over a 400x900 content pinned at its top.
const char* list_scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Scroll", "rect": {"pos": [0, 0], "size": [400, 300]},
     "components": [{"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport",
                     "horizontal": false, "vertical": true}],
     "children": [{"name": "Viewport", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 0]},
                   "children": [{"name": "Content", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 900]},
                                 "components": [{"type": "GridLayout", "cell_size": [400, 100], "constraint_count": 1}],
                                 "children": [{"name": "Row"}, {"name": "Row"}, {"name": "Row"}, {"name": "Row"}, {"name": "Row"},
                                              {"name": "Row"}, {"name": "Row"}, {"name": "Row"}, {"name": "Row"}]}]}]}]}]})";

struct ScrollTest : UiFixture {
    ScrollRect& scroll() { return *at("Canvas/Scroll").get_component<ScrollRect>(); }
    Rect content() { return at("Canvas/Scroll/Viewport/Content").world_rect(); }
    Rect viewport() { return at("Canvas/Scroll/Viewport").world_rect(); }
};

TEST_F(ScrollTest, NormalisedPositionsAndLimits) {
    show_scene(list_scene);
    const Rect v = viewport();
    EXPECT_NEAR(content().y + content().h, v.y + v.h, 1e-3f);
    EXPECT_NEAR(scroll().vertical_normalized_position(), 1.0f, 1e-5f);

    scroll().set_vertical_normalized_position(0.0f);
    EXPECT_NEAR(content().y, v.y, 1e-3f);
    scroll().set_vertical_normalized_position(0.25f);
    EXPECT_NEAR(content().y, v.y - 0.25f * 600.0f, 1e-3f);
    EXPECT_NEAR(scroll().vertical_normalized_position(), 0.25f, 1e-5f);
    scroll().set_vertical_normalized_position(7.0f); // clamped to the top end
    EXPECT_NEAR(scroll().vertical_normalized_position(), 1.0f, 1e-5f);

    // Dragging past either end stops at the end.
    scroll().on_drag_begin({200, 500});
    scroll().on_drag({200, 500 - 400});
    EXPECT_NEAR(content().y + content().h, v.y + v.h, 1e-3f);
    scroll().on_drag({200, 500 + 2000});
    EXPECT_NEAR(content().y, v.y, 1e-3f);
    scroll().on_drag_end();

    // The content narrower than the viewport stays at its left edge whatever is asked.
    scroll().set_horizontal_normalized_position(0.0f);
    EXPECT_NEAR(content().x, v.x, 1e-3f);
    EXPECT_EQ(scroll().horizontal_normalized_position(), 0.0f);

    // A content that shrinks is put back inside its limits by the next layout.
    scroll().set_vertical_normalized_position(0.0f);
    at("Canvas/Scroll/Viewport/Content").edit_rect_transform().size_delta = {0, 450};
    ui->draw();
    EXPECT_NEAR(content().y, v.y, 1e-3f);
    EXPECT_NEAR(content().y + content().h, v.y + 450.0f, 1e-3f);
}

TEST_F(ScrollTest, WheelScrollsTheListUnderThePointer) {
    show_scene(list_scene);
    const Rect v = viewport();
    const Vec2 inside = centre_of("Canvas/Scroll/Viewport");
    platform::Event wheel;
    wheel.type = platform::Event::Type::Wheel;
    wheel.x = inside.x;
    wheel.y = inside.y;
    wheel.wheel = -1.0f; // towards the user: further down the list
    ui->handle_event(wheel);
    EXPECT_NEAR(content().y + content().h, v.y + v.h + scroll().wheel_step, 1e-3f);
    wheel.wheel = 5.0f; // far back up: stops at the top
    ui->handle_event(wheel);
    EXPECT_NEAR(content().y + content().h, v.y + v.h, 1e-3f);
    // Away from the list the wheel does nothing.
    wheel.x = 2;
    wheel.y = 2;
    wheel.wheel = -1.0f;
    ui->handle_event(wheel);
    EXPECT_NEAR(content().y + content().h, v.y + v.h, 1e-3f);
}

TEST_F(ScrollTest, FlingGoesOnDeceleratesAndStops) {
    show_scene(list_scene);
    const Vec2 start = centre_of("Canvas/Scroll/Viewport");
    const float scale = ui->scale();
    const float view_top = viewport().y + viewport().h;
    // Upwards on screen, `speed` pixels a frame for 8 frames: the list follows the finger, and
    // goes on after the release. Returns the frames it moved on by itself.
    auto fling = [&](float speed) {
        const float top_before = content().y + content().h;
        send(platform::Event::Type::PointerDown, start.x, start.y);
        ui_frame();
        for (int i = 1; i <= 8; ++i) {
            send(platform::Event::Type::PointerMove, start.x, start.y - speed * i);
            ui_frame();
        }
        const float top_at_release = content().y + content().h;
        EXPECT_NEAR(top_at_release - top_before, 8 * speed / scale, 1e-2f);
        send(platform::Event::Type::PointerUp, start.x, start.y - 8 * speed);
        EXPECT_TRUE(ui_frame());
        float last = content().y + content().h;
        float step = last - top_at_release;
        EXPECT_GT(step, 0.0f);
        // Each frame moves less than the one before, until it rests.
        int frames = 1;
        while (ui_frame() && frames < 600) {
            const float now = content().y + content().h;
            EXPECT_LE(now - last, step + 1e-3f);
            step = now - last;
            last = now;
            ++frames;
        }
        EXPECT_EQ(scroll().velocity(), (Vec2{}));
        return frames;
    };

    // A gentle fling rests inside the list, a few seconds at most.
    const int frames = fling(4.0f);
    EXPECT_LT(frames, 240);
    EXPECT_GT(scroll().vertical_normalized_position(), 0.0f);
    EXPECT_LT(scroll().vertical_normalized_position(), 1.0f);
    EXPECT_GT(content().y + content().h - view_top, 64.0f / scale);
    // At rest nothing is drawn again.
    EXPECT_FALSE(ui->draw());

    // A hard one from the top stops at the end of the list.
    scroll().set_vertical_normalized_position(1.0f);
    fling(30.0f);
    EXPECT_NEAR(content().y, viewport().y, 1e-3f);

    // Without inertia the list stops where the finger left it.
    scroll().inertia = false;
    const float before = content().y;
    send(platform::Event::Type::PointerDown, start.x, start.y);
    for (int i = 1; i <= 4; ++i) {
        send(platform::Event::Type::PointerMove, start.x, start.y + 15.0f * i);
        ui_frame();
    }
    send(platform::Event::Type::PointerUp, start.x, start.y + 60.0f);
    const float released = content().y;
    EXPECT_NEAR(released, before - 60.0f / scale, 1e-2f);
    EXPECT_FALSE(ui_frame());
    EXPECT_EQ(content().y, released);
}

} // namespace
} // namespace engine::test
