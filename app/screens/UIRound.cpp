#include "screens/UIRound.h"

#include "state/CardMemory.h"
#include "state/Game.h"

void UIRound::BeginRound() {
    missedCards.clear();
    knownAtStart = CardMemory::Count(Game::Instance().FlashcardsMenuIndex, CardMemory::KNOWN);
}

void UIRound::Grade(int card, bool right) {
    CardMemory::Grade(Game::Instance().FlashcardsMenuIndex, card, right);
    if (!right)
        missedCards.push_back(card);
}
