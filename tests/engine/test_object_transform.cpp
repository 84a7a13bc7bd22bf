// Layout rectangles, positions and re-parenting in canvas units (y up), and object paths.
#include "core_test_support.h"

#include "engine/ui/canvas.h"

namespace engine::test {
namespace {

// Layout runs in floats, so values are compared within a thousandth of a canvas unit; what names
// the failing check.
void expect_near(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// A Rect is x, y, width and height, with x and y at the lower-left corner because y points up.
void expect_rect(Rect r, Rect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.w, want.w, 1e-3f) << what;
    EXPECT_NEAR(r.h, want.h, 1e-3f) << what;
}

struct TransformTest : WorldFixture {
    // WorldFixture is constructed before this member, so world is already there when the
    // initialiser runs.
    Object& canvas = world->create_object("Canvas");
    TransformTest() {
        canvas.add_component<Canvas>();
        // The canvas root ignores its own rectangle: these must change nothing.
        RectTransform& rt = canvas.edit_rect_transform();
        rt.anchored_position = {500, 500};
        rt.size_delta = {10, 10};
        rt.local_scale = {3, 3};
    }
    // The rectangle is written after the object is attached, and attaching does not keep the world
    // position, so rt ends up exactly as given. Its fields run: minimum anchor, maximum anchor,
    // pivot, anchored position, size delta, scale.
    Object& child(Object& parent, const char* name, RectTransform rt) {
        Object& o = world->create_object(name);
        o.set_parent(&parent, false);
        o.edit_rect_transform() = rt;
        return o;
    }
};

TEST_F(TransformTest, CanvasRootCoversItsReferenceResolution) {
    expect_rect(canvas.world_rect(), {0, 0, 720, 1280}, "canvas");
    // The new resolution shows in the next world_rect() call, with no frame run in between.
    canvas.get_component<Canvas>()->reference_resolution = {1280, 720};
    expect_rect(canvas.world_rect(), {0, 0, 1280, 720}, "landscape canvas");
    expect_near(canvas.lossy_scale(), {1, 1}, "the canvas's own scale does not apply");
}

// A rectangle's size is the span of its anchors plus size_delta, times the scale, placed around
// the pivot. For the bottom strip the width is 720 - 40 = 680 and the pivot lies at x = 360, so
// the left edge is 360 - 340 = 20. The centred case doubles 200 to 400 around (360, 640), which
// gives (160, 440).
TEST_F(TransformTest, ChildRectanglesFollowAnchorsPivotAndSize) {
    struct Case {
        const char* name;
        RectTransform rt;
        Rect want;
    };
    const Case cases[] = {
        {"stretched over the parent",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 1}},
         {0, 0, 720, 1280}},
        {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {1, 1}}, {20, 1200, 100, 50}},
        {"bottom strip with margins",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 200}, {1, 1}},
         {20, 10, 680, 200}},
        {"centred and scaled",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {2, 2}},
         {160, 440, 400, 400}},
    };
    for (const Case& c : cases)
        expect_rect(child(canvas, c.name, c.rt).world_rect(), c.want, c.name);
}

// Scaled covers (160, 440) to (560, 840). Corner hangs by its own top-right pivot from that upper
// corner, and its 50 units double to 100, so it starts at (460, 740). Its local position is
// measured from the parent's pivot before scaling: half of 200, hence (100, 100).
TEST_F(TransformTest, ScaleOfAParentCarriesToItsChildren) {
    Object& scaled =
        child(canvas, "Scaled", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {2, 2}});
    Object& corner = child(scaled, "Corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}, {1, 1}});
    expect_rect(corner.world_rect(), {460, 740, 100, 100}, "top-right corner of a scaled parent");
    expect_near(corner.position(), {560, 840}, "pivot");
    expect_near(corner.local_position(), {100, 100}, "in the parent's unscaled units");
    expect_near(corner.lossy_scale(), {2, 2}, "lossy scale");
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPosition) {
    Object& grid = child(canvas, "Grid", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-60, 400}, {1, 1}});
    // The uneven scale makes the conversion differ between x and y, so a move that mixed them up
    // or left out the scale would show.
    Object& content = child(grid, "Content", {{0, 1}, {0, 1}, {0, 1}, {30, -20}, {300, 900}, {0.5f, 1.5f}});
    struct Case {
        const char* name;
        Object* parent;
    };
    // The moves form a chain: each starts from the parent the one before it left.
    const Case cases[] = {{"into the canvas", &canvas},
                          {"into a stretched child", &grid},
                          {"into a scaled grandchild", &content},
                          {"back to a root", nullptr}};
    // A tile made as a root at a given spot, as a template instance is.
    Object& tile = world->create_object("Tile");
    tile.edit_rect_transform().anchored_position = {100, 200};
    tile.edit_rect_transform().pivot = {0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each move, so an error in one step is not carried into the next
        // comparison.
        const Vec2 before = tile.position();
        tile.set_parent(c.parent);
        EXPECT_EQ(tile.parent(), c.parent);
        expect_near(tile.position(), before, c.name);
    }

    // Without keeping the world position the anchored position stays as it was.
    tile.set_parent(&content, false);
    // With false the stored numbers are kept and the tile may move in the world instead, since
    // they now count from another parent's anchors.
    const Vec2 anchored = tile.rect_transform().anchored_position;
    tile.set_parent(&grid, false);
    expect_near(tile.rect_transform().anchored_position, anchored, "anchored position kept");
    EXPECT_EQ(&grid.child(grid.child_count() - 1), &tile) << "a moved object goes last";
}

TEST_F(TransformTest, SetPositionAndLocalPositionRoundTrip) {
    // Stretched anchors, an off-centre pivot and an uneven scale together, so the setters have to
    // undo each of them.
    Object& scaled = child(canvas, "Scaled",
                           {{0.2f, 0.3f}, {0.6f, 0.9f}, {0.25f, 0.75f}, {7, -9}, {10, 20}, {1.5f, 0.5f}});
    Object& inner = child(scaled, "Inner", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {3, 4}, {40, 40}, {1, 1}});
    inner.set_position({123, 456});
    expect_near(inner.position(), {123, 456}, "world");
    inner.set_local_position({-11, 22});
    expect_near(inner.local_position(), {-11, 22}, "local");
    // The setters reach the wanted place without changing the child's anchors.
    EXPECT_EQ(inner.rect_transform().anchor_min, (Vec2{1, 0})) << "anchors stay";
}

TEST_F(TransformTest, ReparentingUnderItselfIsRefused) {
    Object& a = child(canvas, "A", {});
    Object& b = child(a, "B", {});
    // Putting A under its own child would close a loop in the tree, cutting both off from the
    // canvas; the next line is the shortest such loop.
    EXPECT_THROW(a.set_parent(&b), Error);
    EXPECT_THROW(a.set_parent(&a), Error);
    EXPECT_EQ(a.parent(), &canvas) << "a refused move leaves the tree as it was";
    EXPECT_EQ(b.parent(), &a);
}

// Among siblings of one name the first has no index and the others count from zero, so three
// answers are BtnAnswer, BtnAnswer[1] and BtnAnswer[2]. An index past the last, an empty segment
// and an empty path find nothing.
TEST_F(TransformTest, PathsIndexRepeatedNamesAndFindThemAgain) {
    Object& content = child(canvas, "Content", {});
    Object* answers[3];
    for (auto*& a : answers)
        a = &child(content, "BtnAnswer", {});
    EXPECT_EQ(answers[0]->path(), "Canvas/Content/BtnAnswer");
    EXPECT_EQ(answers[2]->path(), "Canvas/Content/BtnAnswer[2]");
    for (Object* a : answers)
        EXPECT_EQ(world->find_path(a->path()), a) << a->path();
    EXPECT_EQ(world->find_path("Canvas/Content/BtnAnswer[3]"), nullptr);
    EXPECT_EQ(world->find_path("Canvas//BtnAnswer"), nullptr);
    EXPECT_EQ(world->find_path(""), nullptr);
    // Called on an object, the path starts at its children and leaves out the object's own name.
    EXPECT_EQ(content.find_path("BtnAnswer[1]"), answers[1]);

    // An object on its way out no longer counts among the live siblings.
    world->destroy(*answers[0]);
    // The index shifts as soon as destroy() is called, before anything is flushed, so a path kept
    // as text can come to mean a different sibling.
    EXPECT_EQ(world->find_path("Canvas/Content/BtnAnswer"), answers[1]);
    EXPECT_EQ(answers[2]->path(), "Canvas/Content/BtnAnswer[1]");
}

TEST_F(TransformTest, FindSkipsInactiveBranches) {
    Object& panel = child(canvas, "Panel", {});
    Object& label = child(panel, "Label", {});
    Object& other = world->create_object("Other");
    Object& label2 = child(other, "Label", {});
    EXPECT_EQ(world->find("Label"), &label);
    // Only the parent is switched off; the label counts as inactive through it, and the search
    // goes on to the other branch.
    panel.set_active(false);
    EXPECT_EQ(world->find("Label"), &label2);
    EXPECT_EQ(world->find_path("Canvas/Panel/Label"), &label) << "paths reach inactive objects";
}

} // namespace
} // namespace engine::test
