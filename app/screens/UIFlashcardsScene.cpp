#include "screens/UIFlashcardsScene.h"

#include "ads/AdsManager.h"
#include "content/DBFlashcards.h"
#include "screens/UIFlashcardPreview.h"
#include "state/Const.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/object.h>
#include <engine/registry.h>
#include <engine/ui/layout.h>
#include <engine/ui/text.h>
#include <engine/world.h>

#include <memory>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIFlashcardsScene>("UIFlashcardsScene")
        .field("content", &UIFlashcardsScene::content)
        .field("scrollView", &UIFlashcardsScene::scrollView)
        .field("title", &UIFlashcardsScene::title)
        .handler("OnClickBack", &UIFlashcardsScene::OnClickBack)
        .handler("OnClickQuiz", &UIFlashcardsScene::OnClickQuiz);
    return true;
}();
}

void UIFlashcardsScene::start() {
    Game& game = Game::Instance();
    // A fresh catalogue for the category chosen right now.
    game.FlashcardsDB = std::make_shared<DBFlashcards>();
    CalulateContentSize();
    InitScene();
    // The viewport stretches over the scroll view and is pinned at its top-left corner.
    if (engine::Object* viewport = content->parent()) {
        engine::RectTransform& rect = viewport->edit_rect_transform();
        rect.anchor_min = {0.0f, 0.0f};
        rect.anchor_max = {1.0f, 1.0f};
        rect.pivot = {0.0f, 1.0f};
    }
    scrollView->get_component<engine::ScrollRect>()->set_horizontal_normalized_position(0.0f);

    if (engine::Text* caption = title.get()) {
        // An index outside the menu shows the animals, so the caption names them too.
        const DBFlashcardsMenu& menu = game.FlashcardsMenuDB;
        caption->set_text(menu.GetText(game.FlashcardsMenuIndex).value_or(menu.GetText(0).value_or("")));
    }
}

void UIFlashcardsScene::CalulateContentSize() {
    cardCount = static_cast<int>(Game::Instance().FlashcardsDB->GetDB().size());
    engine::Object& grid_object = *content;
    const float height = Helper::ContentHeight(cardCount, *grid_object.get_component<engine::GridLayout>());
    engine::RectTransform& rect = grid_object.edit_rect_transform();
    rect.size_delta = {rect.size_delta.x, height};
}

void UIFlashcardsScene::InitScene() {
    const DBFlashcards& cards = *Game::instance->FlashcardsDB;
    for (int i = 0; i < cardCount; ++i) {
        engine::Object& tile =
            Helper::InstantiatePrefab(Const::PREFAB_PATH_FLASHCARD_PREVIEW, Const::PREFAB_NAME_FLASHCARD_PREVIEW);
        tile.set_parent(content.get(), true);
        tile.set_local_scale({1.0f, 1.0f});
        tile.get_component<UIFlashcardPreview>()->Init(i, cards.GetImage(i).value_or(""), cards.GetText(i).value_or(""));
    }
}

void UIFlashcardsScene::OnClickBack() {
    engine::load_scene(Const::SCENE_HOME);
    AdsManager::instance->ShowInterstitialAd();
}

void UIFlashcardsScene::OnClickQuiz() {
    engine::load_scene(Const::SCENE_QUIZ);
}
