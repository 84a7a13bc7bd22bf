/*
 * Keeps the record of a round that the result panel reads: BeginRound() clears the misses and
 * counts the known cards before Answer(), through Grade(), changes the memory.
 */
#include "screens/UIRound.h"

#include "content/DBFlashcards.h"
#include "screens/UIQuizBadge.h"
#include "state/CardMemory.h"
#include "state/Game.h"

#include <engine/log.h>

void UIRound::BeginRound() {
    missedCards.clear();
    knownAtStart = CardMemory::Count(Game::Instance().FlashcardsMenuIndex, CardMemory::KNOWN);
}

void UIRound::Grade(int card, bool right) {
    CardMemory::Grade(Game::Instance().FlashcardsMenuIndex, card, right);
    if (!right)
        missedCards.push_back(card);
}

void UIRound::Answer(UIQuizBadge* badge, int card, bool right) {
    Game& game = Game::Instance();
    if (badge) {
        const DBFlashcards* db = game.FlashcardsDB.get();
        badge->Show(right, db ? db->GetText(card).value_or("") : "",
                    db ? db->GetImage(card).value_or("") : "");
    }
    // A negative card, which CardAt() gives for a question outside a practice round, still gets
    // its sound and log line but is neither graded nor listed as missed.
    if (card >= 0)
        Grade(card, right);
    engine::log::write(right ? "correct" : "wrong");
    game.GetSoundManager().PlayAudioClip(right ? SoundManager::CORRECT : SoundManager::WRONG);
}
