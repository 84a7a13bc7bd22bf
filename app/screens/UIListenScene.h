#pragma once
#include "screens/UIRound.h"

#include <engine/handle.h>

#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
class UIQuizBadge;

// Listen and find, for a child who cannot read yet: a round over the cards of the chosen category,
// in catalogue order, on the screen "Listen". The card's word is spoken (again with Hear it
// again) and four pictures of the category are offered, the card's own on a button picked at
// random and the others drawn as the quiz draws its wrong words; the child taps the one they
// heard. Answers sound, grade the card and count towards the rate-us prompt as the quiz's do, and
// after the last one the result panel opens over the screen.
class UIListenScene : public UIRound {
  public:
    // How long after an answer (whose sound plays first) the next word is said; the first word
    // of the screen is said at once.
    static constexpr float WORD_DELAY_SECONDS = 0.7f;

    // Button i calls OnClickAnswer(i); each shows its card's picture in its "Picture" child.
    std::vector<engine::Ref<engine::Button>> btnAnswers;
    int Index = 0;
    int indexCorrectAnswer = 0;
    int Score = 0;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Text> txtScoreNow;
    engine::Ref<UIQuizBadge> badge;

    UIListenScene() { join(Step::Animate); }
    void start() override;
    // Keys: 1-4 (top row or keypad) press the pictures in reading order as a tap does. The back
    // key is left alone, as on the quiz screen: Back is a button.
    void update() override;
    // Says the asked word when its time has come; true while one is waiting to be said.
    bool animate(float dt) override;

    // Asks question Index: its pictures now, its word a moment later.
    void Ask();

    void StartRound(std::vector<int> cards) override;
    int RoundScore() const override { return Score; }
    int RoundLength() const override;

    void OnClickAnswer(int btnIndex);
    void OnClickHearAgain();
    void OnClickBack();

    // The position in the category of the card that question `question` asks; -1 for none.
    int CardAt(int question) const;
    // The card whose picture button i shows (-1 when it shows none).
    int ChoiceAt(int button) const;

  private:
    void DrawChoices(int card);
    void SayWord();
    void ShowProgress();
    std::vector<int> choices;
    float _SayIn = -1.0f; // seconds until the word is said; below 0 when it is not waiting
};
