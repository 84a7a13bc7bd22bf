/*
 * Lists the learning progress of each category in a row and wipes it after a yes or no question.
 * Both start and a confirmed reset go through ShowProgress, which adds the rows still lacking and
 * has them count their cards afresh from CardMemory. The handlers depend on two pieces of state,
 * _closing and whether the _Confirm box is showing, so taps and the back key have no effect once
 * closing has begun. Closing only sets a flag on the animator; the panel is not removed from here.
 */
#include "screens/UIProgress.h"

#include "content/DBFlashcards.h"
#include "screens/TileGrid.h"
#include "sound/SoundManager.h"
#include "state/CardMemory.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/anim.h>
#include <engine/input.h>
#include <engine/log.h>
#include <engine/object.h>
#include <engine/registry.h>
#include <engine/ui/button.h>
#include <engine/ui/text.h>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIProgress>("UIProgress")
        .field("_Anim", &UIProgress::_Anim)
        .field("_Content", &UIProgress::_Content)
        .field("_ScrollView", &UIProgress::_ScrollView)
        .field("_Confirm", &UIProgress::_Confirm)
        .handler("OnClickReset", &UIProgress::OnClickReset)
        .handler("OnClickResetYes", &UIProgress::OnClickResetYes)
        .handler("OnClickResetNo", &UIProgress::OnClickResetNo)
        .handler("OnClickClose", &UIProgress::OnClickClose);
    engine::Registry::instance()
        .add<UIProgressRow>("UIProgressRow")
        .field("txtCategory", &UIProgressRow::txtCategory)
        .field("txtCounts", &UIProgressRow::txtCounts)
        .field("txtMissed", &UIProgressRow::txtMissed);
    return true;
}();

// The handlers call this after their guards, so a tap that is ignored is also silent.
void click() {
    Game::Instance().GetSoundManager().PlayAudioClip(SoundManager::CLICK);
}

// A confirmation that is not set counts as closed, so the back key then closes the panel itself.
bool confirm_open(const engine::ObjectHandle& confirm) {
    const engine::Object* box = confirm.get();
    return box && box->active_in_hierarchy();
}

} // namespace

void UIProgress::awake() {
    engine::input::add_panel(handle());
    // Added after the panel, so that while it shows it is the topmost and keeps the focus.
    if (_Confirm)
        engine::input::add_panel(_Confirm);
}

void UIProgress::start() {
    ShowProgress();
    if (engine::Object* content = _Content.get())
        if (engine::Object* scroll = _ScrollView.get())
            TileGrid::PinViewport(*content, *scroll);
}

void UIProgress::update() {
    if (!engine::input::back_key_down())
        return;
    if (confirm_open(_Confirm))
        OnClickResetNo();
    else
        OnClickClose();
}

void UIProgress::OnClickReset() {
    if (_closing || !_Confirm)
        return;
    click();
    _Confirm->set_active(true);
}

void UIProgress::OnClickResetYes() {
    // Yes counts only while the question is showing, so a repeated tap after the box has gone
    // cannot reset again.
    if (_closing || !confirm_open(_Confirm))
        return;
    click();
    CardMemory::ResetAll();
    engine::log::write("progress reset");
    _Confirm->set_active(false);
    // Has to come after ResetAll, since the rows hold plain text and change only when they are
    // filled again.
    ShowProgress();
}

void UIProgress::OnClickResetNo() {
    if (_closing || !confirm_open(_Confirm))
        return;
    click();
    _Confirm->set_active(false);
}

void UIProgress::OnClickClose() {
    if (_closing)
        return;
    // Nothing sets this back, so the panel closes once and the other handlers stay off while the
    // animation plays.
    _closing = true;
    click();
    _Anim->set_bool(Const::ANIM_MENU_CLOSE, true);
}

void UIProgress::ShowProgress() {
    engine::Object* content = _Content.get();
    if (!content)
        return;
    // With 8 categories and no rows yet, the loop below adds rows 0 to 7; after a reset it starts
    // at 8 and adds none.
    const int categories = static_cast<int>(Game::Instance().FlashcardsMenuDB.DB.size());
    // Rows are made once and refilled after a reset.
    for (int i = static_cast<int>(content->child_count()); i < categories; ++i)
        TileGrid::AddTile(*content, Const::PREFAB_PATH_PROGRESS_ROW, Const::PREFAB_NAME_PROGRESS_ROW);
    TileGrid::FitContent(*content, categories);
    for (int i = 0; i < categories && i < static_cast<int>(content->child_count()); ++i)
        if (auto* row = content->child(static_cast<std::size_t>(i)).get_component<UIProgressRow>())
            row->Init(i);
}

std::string UIProgress::CountsText(int known, int missed, int notMet) {
    return std::to_string(known) + " known, " + std::to_string(missed) + " missed, " +
           std::to_string(notMet) + " not met yet";
}

std::string UIProgress::MissedText(const std::vector<std::string>& words) {
    // A category whose cards have not been met at all reads this way too, because only missed
    // words are passed in.
    if (words.empty())
        return "Nothing missed";
    std::string text = "Missed: ";
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? ", " : "") + words[i];
    return text;
}

void UIProgressRow::Init(int index) {
    const Game& game = Game::Instance();
    const std::string caption = game.FlashcardsMenuDB.GetText(index).value_or("");
    if (auto* button = object().get_component<engine::Button>())
        button->caption = caption;
    if (engine::Text* title = txtCategory.get())
        title->set_text(caption);

    // A card right once since a miss is still being learned: it counts as missed until it is
    // known again.
    const DBFlashcards cards;
    // The named local cards lives to the end of the method, so anything list refers to inside it
    // stays valid through the loop.
    const std::vector<Flashcard>& list = cards.GetList(index);
    std::vector<std::string> missed;
    int known = 0;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const CardMemory::Level level = CardMemory::GetLevel(index, i);
        // Whatever is neither KNOWN nor NOT_MET goes to the missed words, so a level added to
        // CardMemory would be counted there unless this test is changed.
        if (level == CardMemory::KNOWN)
            ++known;
        else if (level != CardMemory::NOT_MET)
            missed.push_back(list[static_cast<std::size_t>(i)].text);
    }
    // Not met is the remainder, so the three numbers add up to the size of the category: 50 cards
    // with 12 known and 3 missed leave 35.
    const int count = static_cast<int>(list.size());
    if (engine::Text* counts = txtCounts.get())
        counts->set_text(UIProgress::CountsText(known, static_cast<int>(missed.size()),
                                                count - known - static_cast<int>(missed.size())));
    if (engine::Text* words = txtMissed.get())
        words->set_text(UIProgress::MissedText(missed));
}
