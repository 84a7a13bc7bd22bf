/*
 * Turns a change of keyboard focus into a spoken recording. The callback set by Listen asks
 * RecordingOf for a resource path and hands it to PlayCaption; no path means silence. RecordingOf
 * prefers a recording from the current catalogue and otherwise derives a path from the caption.
 * Game and the switch are looked up at each event, so the callback may be set before the state
 * exists.
 */
#include "screens/ReadAloud.h"

#include "content/DBFlashcards.h"
#include "screens/UIFlashcardPreview.h"
#include "sound/SoundManager.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/input.h>
#include <engine/object.h>
#include <engine/ui/button.h>
#include <engine/ui/text.h>

#include <algorithm>
#include <cctype>

namespace {

bool has_letter(std::string_view text) {
    // The unsigned char parameter matters: isalpha is undefined for negative char values.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

// The first non-empty label in the object's subtree, in tree order.
const engine::Text* first_label(const engine::Object& object) {
    if (const auto* text = object.get_component<engine::Text>(); text && !text->text().empty())
        return text;
    for (std::size_t i = 0; i < object.child_count(); ++i)
        if (const engine::Text* found = first_label(object.child(i)))
            return found;
    return nullptr;
}

} // namespace

void ReadAloud::Listen() {
    engine::input::on_focus_shown([](engine::Object& focused) {
        if (!Game::instance)
            return;
        SoundManager& sound = Game::instance->GetSoundManager();
        if (!sound.IsReadAloudOn())
            return;
        if (const std::optional<std::string> path = RecordingOf(focused))
            sound.PlayCaption(*path);
    });
}

std::optional<std::string> ReadAloud::RecordingOf(const engine::Object& focused) {
    const std::shared_ptr<DBFlashcards> cards = Game::instance ? Game::instance->FlashcardsDB : nullptr;
    // A card is settled here: without a catalogue or a card at its index it stays silent and
    // doesn't fall through to its caption.
    if (const auto* card = focused.get_component<UIFlashcardPreview>())
        return cards ? cards->GetSound(card->_index) : std::nullopt;
    const std::string caption = CaptionOf(focused);
    // A caption such as "7 + 5" stops here, and so does an empty one.
    if (!has_letter(caption))
        return std::nullopt;
    // A quiz answer is a word of the category being played: its card's own recording says it.
    if (cards && focused.get_component<engine::Button>())
        for (int i = 0; cards->GetText(i); ++i)
            if (cards->GetText(i) == caption)
                return cards->GetSound(i);
    // The path is built from the text alone, without checking that such a recording exists.
    return CaptionPath(caption);
}

std::string ReadAloud::CaptionPath(std::string_view caption) {
    std::string slug;
    bool gap = false;
    for (const unsigned char c : caption) {
        if (std::isalnum(c) == 0) {
            // Only remembers the gap; the hyphen is written when the next letter or digit arrives.
            // So " Hi,  you!" gives "hi-you": the leading space finds an empty slug, and the final
            // "!" has no successor.
            gap = !slug.empty();
            continue;
        }
        if (gap)
            slug += '-';
        gap = false;
        slug += static_cast<char>(std::tolower(c));
    }
    return Const::SOUND_PATH_CAPTIONS + slug;
}

std::string ReadAloud::CaptionOf(const engine::Object& object) {
    if (const auto* button = object.get_component<engine::Button>(); button && !button->caption.empty())
        return button->caption;
    const engine::Text* label = first_label(object);
    return label ? label->text() : std::string();
}
