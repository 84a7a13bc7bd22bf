#pragma once
#include <engine/component.h>

#include <vector>

class UIQuizBadge;

// A round of questions over cards of the chosen category that ends in the result panel (the
// quiz and its practice rounds). Each answer grades the asked card in the memory per card; the
// round keeps what it needs to show at its end: the cards missed, and how many of the category's
// cards were known when it began. The result panel restarts a round in place through
// StartRound(): again (RePlay), in the next category (Next) or over the cards to practise.
class UIRound : public engine::Component {
  public:
    // Starts a round in place over `cards` (positions in the chosen category, asked in that order),
    // or over the whole category in catalogue order when `cards` is empty.
    virtual void StartRound(std::vector<int> cards) = 0;
    // Right answers so far, and the number of questions of the round.
    virtual int RoundScore() const = 0;
    virtual int RoundLength() const = 0;

    // The cards the round asks; empty for the whole category.
    const std::vector<int>& PracticeCards() const { return practiceCards; }
    bool IsPractice() const { return !practiceCards.empty(); }
    // The cards answered wrong, in the order they were asked.
    const std::vector<int>& MissedCards() const { return missedCards; }
    // The category's known cards when the round began.
    int KnownAtStart() const { return knownAtStart; }

  protected:
    // Forgets the last round's misses and notes what is known now; at the first question.
    void BeginRound();
    // Grades the answer to `card` (its position in the chosen category) and notes a miss.
    void Grade(int card, bool right);
    // Tells how the answer to `card` went (the badge with the card's picture and word, the right
    // or wrong sound, a line in the log) and grades it; the rounds' answers all end here.
    void Answer(UIQuizBadge* badge, int card, bool right);

    std::vector<int> practiceCards;
    std::vector<int> missedCards;
    int knownAtStart = 0;
};
