// The back key: seen by app code in the frame it went down, and taken from the app while a
// full-screen engine overlay (the share sheet, a full-screen ad) is open above it.
#include "core_test_support.h"

#include "input_state.h"

#include <engine/input.h>

namespace engine::test {
namespace {

using InputTest = WorldFixture;

TEST_F(InputTest, AnOverlayTakesTheBackKeyWhileItLivesAndGivesItBackWhenGone) {
    input::detail::begin_frame();
    input::detail::key_pressed("escape");
    EXPECT_TRUE(input::back_key_down());

    Object& overlay = world->create_object("AdInterstitial");
    input::detail::add_modal(overlay.handle());
    EXPECT_FALSE(input::back_key_down()) << "a panel under the overlay must not see the key";
    EXPECT_TRUE(input::detail::overlay_back_key_down()) << "the overlay itself still does";

    world->destroy(overlay);
    world->impl().flush_destroyed();
    EXPECT_TRUE(input::back_key_down());

    input::detail::begin_frame();
    EXPECT_FALSE(input::back_key_down()) << "only in the frame the key went down";
    EXPECT_FALSE(input::detail::overlay_back_key_down());
}

} // namespace
} // namespace engine::test
