#pragma once
#include "screens/UIRound.h"

#include <engine/handle.h>
#include <engine/tasks.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
class UIQuizBadge;

// The quiz screen: one question per card of the chosen category, in catalogue order. The card's
// picture is shown and its word goes on one answer button picked at random; the other buttons
// get other words of the same category. After the last answer the result panel opens on top.
// A practice round (opened from the result panel) asks only its cards, on the same screen, with
// answers drawn from the whole category by the same rules.
class UIQuizScene : public UIRound {
  public:
    engine::Ref<engine::Image> imgQuiz;
    // Button i calls OnClickAnswer(i); each shows its word in a label among its descendants.
    std::vector<engine::Ref<engine::Button>> btnAnswers;
    // The words of the category by position, rebuilt for every question; a word drawn for a
    // wrong answer is taken out (empty) so that no word shows twice.
    std::vector<std::optional<std::string>> answers;
    int Index = 0;
    int indexCorrectAnswer = 0;
    int Score = 0;
    // Where the screen shows the category, how far the quiz has come and the score so far.
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Text> txtScoreNow;
    // The badge over the picture that says whether the last answer was right.
    engine::Ref<UIQuizBadge> badge;

    void start() override;
    // Keys: 1-4 (top row or keypad) press answer 1-4 in reading order as a tap does. The back key
    // does nothing here: Back is a button, reached by Tab and the arrows.
    void update() override;

    // Asks question Index: the card at Index in the category, or of a practice round's cards.
    void Quiz();

    // Index and Score back to 0 and the first question of a round over `cards` (all the category
    // when empty).
    void StartRound(std::vector<int> cards) override;
    int RoundScore() const override { return Score; }
    int RoundLength() const override;

    void OnClickAnswer(int btnIndex);
    // With read aloud on, the small speaker on answer button `btnIndex` ("BtnSay") says its word
    // without answering.
    void OnClickSayAnswer(int btnIndex);
    void OnClickBack();
    void OnClickShare();

    // Waits for the frame to be drawn, saves the screen and opens the share sheet with the
    // invitation to learn.
    engine::Task TakeScreenshotAndShare();

  private:
    // The position in the category of the card that question `question` asks.
    int CardAt(int question) const;
    // The answer button that number key n (1 = first) stands for: the n-th shown answer button
    // by rows from the top, left to right; nullptr when there is none.
    engine::Button* AnswerButtonForKey(int n) const;
    void InitQuiz();
    void RandomAnswers();
    void SetAnswerLabel(int button, const std::string& word);
    // Shows the answers' speakers while read aloud is on (the labels make room for them), and
    // hides them otherwise, when the quiz is exactly as it always was.
    void ShowSpeakers();
    void ShowProgress();
};
