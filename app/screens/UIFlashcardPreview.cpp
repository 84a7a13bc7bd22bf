#include "screens/UIFlashcardPreview.h"

#include "content/DBFlashcards.h"
#include "sound/SoundManager.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/registry.h>

namespace {
const bool registered = [] {
    auto type = engine::Registry::instance().add<UIFlashcardPreview>("UIFlashcardPreview");
    UIFlashcardTile::AddTileFields(type)
        .field("_index", &UIFlashcardPreview::_index)
        .handler("OnClickPreview", &UIFlashcardPreview::OnClickPreview);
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
    if (game.FlashcardsDB)
        if (const std::optional<std::string> sound = game.FlashcardsDB->GetSound(_index))
            game.GetSoundManager().PlayAudioClip(*sound);
    Helper::ShowRateUs();
}
