/*
 * Runs a card tile from press to the end of its word. The press prepares the clips, the tap plays
 * them, and ShowSpeaking sets a deadline at which update hides the speaker mark again. Sounds are
 * looked up by _index in the game's current FlashcardsDB, so Init must receive the card's position
 * in that catalogue's index.
 */
#include "screens/UIFlashcardPreview.h"

#include "content/DBFlashcards.h"
#include "sound/SoundManager.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/audio.h>
#include <engine/object.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/world.h>

namespace {
const bool registered = [] {
    auto type = engine::Registry::instance().add<UIFlashcardPreview>("UIFlashcardPreview");
    UIFlashcardTile::AddTileFields(type)
        .field("_index", &UIFlashcardPreview::_index)
        .field("speaker", &UIFlashcardPreview::speaker)
        .field("countsRateUs", &UIFlashcardPreview::countsRateUs)
        .handler("OnClickPreview", &UIFlashcardPreview::OnClickPreview)
        .handler("ShowSpeaking", &UIFlashcardPreview::ShowSpeaking)
        .handler("PrepareSound", &UIFlashcardPreview::PrepareSound);
    return true;
}();
}

void UIFlashcardPreview::Init(int index, const std::string& image_path, const std::string& txt) {
    _index = index;
    Show(image_path, txt);
}

void UIFlashcardPreview::OnClickPreview() {
    Game& game = *Game::instance;
    game.GetSoundManager().PlayAudioClip(SoundManager::CLICK);
    // Without a catalogue, or with no card at this index, the tap still clicks but speaks no word.
    if (game.FlashcardsDB)
        if (const std::optional<std::string> sound = game.FlashcardsDB->GetSound(_index))
            game.GetSoundManager().PlayAudioClip(*sound);
    if (countsRateUs)
        Helper::ShowRateUs();
}

void UIFlashcardPreview::PrepareSound() {
    Game& game = *Game::instance;
    game.GetSoundManager().PrepareAudioClip(SoundManager::CLICK);
    // Uses the same lookup as OnClickPreview, so what is prepared is what the tap plays.
    if (game.FlashcardsDB)
        if (const std::optional<std::string> sound = game.FlashcardsDB->GetSound(_index))
            game.GetSoundManager().PrepareAudioClip(*sound);
}

void UIFlashcardPreview::ShowSpeaking() {
    engine::Image* mark = speaker.get();
    Game& game = *Game::instance;
    // On these early exits a mark that is already showing keeps its earlier deadline.
    if (!mark || !game.FlashcardsDB || !game.GetSoundManager().IsSoundEffectOn())
        return;
    const std::optional<std::string> sound = game.FlashcardsDB->GetSound(_index);
    const std::shared_ptr<engine::AudioClip> clip = sound ? engine::load<engine::AudioClip>(*sound) : nullptr;
    if (!clip)
        return;
    // A 1.5 second clip tapped at time 10 keeps the mark until 11.5; another tap at 11 moves that
    // to 12.5.
    m_speaking_until = object().world().time() + clip->length();
    mark->object().set_active(true);
}

void UIFlashcardPreview::update() {
    engine::Image* mark = speaker.get();
    // The deadline matters only while the mark is active, so an idle tile does nothing here.
    if (mark && mark->object().active_self() && object().world().time() >= m_speaking_until)
        mark->object().set_active(false);
}
