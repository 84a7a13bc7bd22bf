#include "screens/UIFlashcardsScene.h"

#include "ads/AdsManager.h"
#include "content/DBFlashcards.h"
#include "screens/TileGrid.h"
#include "screens/UIFlashcardPreview.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/object.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/ui/text.h>
#include <engine/world.h>

#include <memory>
#include <string>
#include <vector>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIFlashcardsScene>("UIFlashcardsScene")
        .field("content", &UIFlashcardsScene::content)
        .field("scrollView", &UIFlashcardsScene::scrollView)
        .field("title", &UIFlashcardsScene::title)
        .handler("OnClickBack", &UIFlashcardsScene::OnClickBack)
        .handler("OnClickQuiz", &UIFlashcardsScene::OnClickQuiz)
        .handler("OnClickListen", &UIFlashcardsScene::OnClickListen);
    return true;
}();
}

void UIFlashcardsScene::start() {
    Game& game = Game::Instance();
    // A fresh catalogue for the category chosen right now.
    game.FlashcardsDB = std::make_shared<DBFlashcards>();
    // Must run before InitScene, which loops up to the cardCount set here.
    CalulateContentSize();
    InitScene();
    TileGrid::PinViewport(*content, *scrollView);

    // The title is optional, unlike content and scrollView, which are used unchecked.
    if (engine::Text* caption = title.get()) {
        // An index outside the menu shows the animals, so the caption names them too.
        const DBFlashcardsMenu& menu = game.FlashcardsMenuDB;
        caption->set_text(menu.GetText(game.FlashcardsMenuIndex).value_or(menu.GetText(0).value_or("")));
    }
}

void UIFlashcardsScene::CalulateContentSize() {
    // GetDB follows the menu index of the moment, while GetImage and GetText keep to the category
    // at construction. The count fits both because the catalogue was built just before.
    cardCount = static_cast<int>(Game::Instance().FlashcardsDB->GetDB().size());
    TileGrid::FitContent(*content, cardCount);
}

void UIFlashcardsScene::InitScene() {
    const DBFlashcards& cards = *Game::instance->FlashcardsDB;
    std::vector<std::string> pictures;
    for (int i = 0; i < cardCount; ++i)
        pictures.push_back(cards.GetImage(i).value_or(""));
    // All the pictures at once, each decoded when it comes into view (a long category holds
    // only what is near the screen); each tile then finds its own already loaded.
    const auto loaded = engine::load_all<engine::Sprite>(pictures, engine::Decode::WhenUsed);
    for (int i = 0; i < cardCount; ++i) {
        engine::Object& tile = TileGrid::AddTile(*content, Const::PREFAB_PATH_FLASHCARD_PREVIEW,
                                                 Const::PREFAB_NAME_FLASHCARD_PREVIEW);
        tile.get_component<UIFlashcardPreview>()->Init(i, pictures[i], cards.GetText(i).value_or(""));
    }
}

void UIFlashcardsScene::OnClickBack() {
    engine::load_scene(Const::SCENE_HOME);
    // The manager's object survives scene loads, so it can still be called after the request to
    // leave this scene. The pointer is not checked: a manager must have started earlier in the
    // run.
    AdsManager::instance->ShowInterstitialAd();
}

void UIFlashcardsScene::OnClickQuiz() {
    engine::load_scene(Const::SCENE_QUIZ);
}

void UIFlashcardsScene::OnClickListen() {
    // As the quiz button: no interstitial opportunity on the way in.
    engine::load_scene(Const::SCENE_LISTEN);
}
