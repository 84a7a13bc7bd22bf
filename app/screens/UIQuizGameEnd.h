#pragma once
#include <engine/component.h>
#include <engine/handle.h>
#include <engine/tasks.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Image;
class Object;
class Text;
} // namespace engine
class UIRound;

// The result panel over the quiz screen after the last answer: the score, the category's first
// picture, and the close, menu, replay, next and share buttons. Its closing animation ends by
// removing the whole panel.
//
// After a round with misses it also shows the missed cards (small pictures with their words, a
// tap says the word) and a button that practises them; after a practice round, how many more of
// the category's words are known now. A round without misses shows the panel as it always was.
class UIQuizGameEnd : public engine::Component {
  public:
    // Takes the back key and the number keys from the screen under the panel while it is open.
    void awake() override;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::Image> imageTitle;
    // The quiz screen's controller object, found by name on start.
    engine::ObjectHandle uiQuizGameScene;
    // Shows the category's caption.
    engine::Ref<engine::Text> txtCategory;
    // The panel's heading, which follows the score.
    engine::Ref<engine::Text> txtTitle;
    // The missed cards: a horizontal scroll view and its content, which lays the tiles out in a row.
    engine::ObjectHandle missedCards;
    engine::ObjectHandle missedContent;
    // "Practise the N you missed", shown only when something was missed.
    engine::Ref<engine::Button> btnPractise;
    // After a practice round: how many more words are known.
    engine::Ref<engine::Text> txtKnown;
    // Where the parts go when the panel lists missed cards or the words learned (TemplateLayout).
    engine::ObjectHandle layoutListed;

    // Opens the panel over the screen of `round`, which it reads the score and misses of and
    // restarts in place (Replay, Next, Practise). The quiz finds its panel's round by name
    // without this; any other round opens its panel here.
    static UIQuizGameEnd& Open(const UIRound& round);

    void start() override;

    void OnClickClose();
    void OnClickMenu();
    void OnClickRePlay();
    void OnClickNext();
    void OnClickShare();
    // Starts a practice round over the category's missed cards (misses first, at most ten) in
    // place, as Replay restarts the quiz.
    void OnClickPractise();

    // "Practise the 3 you missed": the practise button's caption for `count` cards.
    static std::string PractiseText(int count);
    // "2 more words known!": what a practice round's panel says of `count` newly known words
    // after `score` right answers.
    static std::string KnownText(int count, int score);

    // Waits for the frame to be drawn, saves the screen (the panel over the quiz) and opens the
    // share sheet with the category and the score.
    engine::Task TakeScreenshotAndShare();

    // The score as the panel shows it and the share text says it: right answers "/" questions.
    std::string ScoreText() const;
    // The heading for `score` right answers of `count`: "Excellent!" from 90 %, "Well done!" from
    // 60 %, "Good try!" from 30 %, else "Keep practising!".
    static std::string TitleText(int score, int count);

  private:
    // Starts the closing animation; false when the panel is already closing, so that a second
    // tap during the animation does not act (or count an ad opportunity) twice.
    bool Close();
    void BackToFlashcards();
    // Lists the round's missed cards and shows the practise button, or after a practice round what
    // it taught; nothing for a whole quiz without misses.
    void ShowLearning(const UIRound& round);
    void ListMissedCards(const std::vector<int>& cards);
    // Closes the panel and starts the round over the cards `cards` picks (empty: the whole
    // category) in place, then gives an ad opportunity; nothing while the panel is closing.
    void RestartRound(const std::function<std::vector<int>(const UIRound&)>& cards);
    // The round the panel belongs to, when its screen is still there.
    UIRound* Round() const;
    // The round's number of questions.
    int QuestionCount() const;
};
