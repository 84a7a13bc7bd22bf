/*
 * Dresses the badge for one answer, makes it visible and starts a fade, whose last event switches
 * the object off again. Parts that are not wired up are skipped. Show may be called while an
 * earlier fade still runs, which is why it alternates between two animator flags.
 */
#include "screens/UIQuizBadge.h"

#include <engine/anim.h>
#include <engine/math.h>
#include <engine/object.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/ui/image.h>
#include <engine/ui/text.h>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIQuizBadge>("UIQuizBadge")
        .field("anim", &UIQuizBadge::anim)
        .field("imgBadge", &UIQuizBadge::imgBadge)
        .field("imgMark", &UIQuizBadge::imgMark)
        .field("txtBadge", &UIQuizBadge::txtBadge)
        .handler("OnBadgeFaded", &UIQuizBadge::OnBadgeFaded);
    return true;
}();

// Deep enough under white bold text to read at any size it shrinks to (4.5:1 and more).
constexpr engine::Color green{0x27, 0x85, 0x4D, 0xFF};
constexpr engine::Color orange{0xBD, 0x56, 0x1A, 0xFF};
} // namespace

void UIQuizBadge::Show(bool right, const std::string& word) {
    if (engine::Image* ground = imgBadge.get())
        ground->set_color(right ? green : orange);
    if (engine::Image* mark = imgMark.get())
        mark->set_sprite(
            engine::load<engine::Sprite>(right ? "Pictures/Marks/tick" : "Pictures/Marks/cross"));
    if (engine::Text* text = txtBadge.get())
        text->set_text(right ? "Right!" : "It was: " + word);
    object().set_active(true);
    if (engine::Animator* animator = anim.get()) {
        // The first call sets ShowB, the second ShowA, the third ShowB again. From the second call
        // on both flags change value, so the animator sees a switch even when the last fade has
        // not ended.
        m_second = !m_second;
        animator->set_bool("ShowA", !m_second);
        animator->set_bool("ShowB", m_second);
    }
}

void UIQuizBadge::OnBadgeFaded() {
    object().set_active(false);
}
