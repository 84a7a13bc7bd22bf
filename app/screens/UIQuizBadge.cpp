/*
 * Dresses one reusable badge for a right or a wrong answer and starts its fade. Show sets the
 * arrangement, picture, word, colours and mark, then activates the object and switches the
 * animator to the other of its two clips; OnBadgeFaded hides the object again. Because the same
 * parts serve both outcomes, each call also has to undo what the opposite outcome left behind.
 */
#include "screens/UIQuizBadge.h"

#include "screens/TemplateLayout.h"

#include <engine/anim.h>
#include <engine/math.h>
#include <engine/object.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/ui/accessible.h>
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
        .field("imgCard", &UIQuizBadge::imgCard)
        .field("txtWord", &UIQuizBadge::txtWord)
        .field("layoutRight", &UIQuizBadge::layoutRight)
        .field("layoutWrong", &UIQuizBadge::layoutWrong)
        .handler("OnBadgeFaded", &UIQuizBadge::OnBadgeFaded);
    return true;
}();

// Deep enough under white bold text to read at any size it shrinks to (4.5:1 and more).
constexpr engine::Color green{0x27, 0x85, 0x4D, 0xFF};
constexpr engine::Color orange{0xBD, 0x56, 0x1A, 0xFF};
} // namespace

void UIQuizBadge::Show(bool right, const std::string& word, const std::string& picture) {
    if (const engine::Object* layout = (right ? layoutRight : layoutWrong).get())
        TemplateLayout::Apply(object(), *layout);
    // The card's picture sits on a ground of its own, the image's parent.
    if (engine::Image* card = imgCard.get()) {
        // A right answer drops the picture of an earlier wrong one, and an empty path is never
        // passed to the loader.
        card->set_sprite(right || picture.empty() ? nullptr : engine::load<engine::Sprite>(picture));
        // If the image sits directly in the badge, its parent is the badge itself, whose
        // visibility belongs to the activation below and to OnBadgeFaded.
        if (engine::Object* ground = card->object().parent(); ground && ground != &object())
            ground->set_active(!right);
    }
    if (engine::Text* text = txtWord.get()) {
        text->set_text(right ? "" : word);
        text->object().set_active(!right);
    }
    if (engine::Image* ground = imgBadge.get())
        ground->set_color(right ? green : orange);
    if (engine::Image* mark = imgMark.get())
        mark->set_sprite(
            engine::load<engine::Sprite>(right ? "Pictures/Marks/tick" : "Pictures/Marks/cross"));
    if (engine::Text* text = txtBadge.get()) {
        text->set_text(right ? "Right!" : "It was:");
        // A screen reader hears the word with the words before it, though it is drawn apart.
        if (auto* accessible = text->object().get_component<engine::Accessible>())
            accessible->set_name(right ? std::string() : "It was: " + word);
    }
    // The badge may still be up from the previous answer; then this changes nothing and the switch
    // of clips below restarts the fade.
    object().set_active(true);
    if (engine::Animator* animator = anim.get()) {
        // Exactly one flag is true after each call: the first answer sets ShowB, the second ShowA,
        // the third ShowB again.
        m_second = !m_second;
        animator->set_bool("ShowA", !m_second);
        animator->set_bool("ShowB", m_second);
    }
}

// m_second keeps its value while the badge is hidden, so the alternation carries on with the next
// answer.
void UIQuizBadge::OnBadgeFaded() {
    object().set_active(false);
}
