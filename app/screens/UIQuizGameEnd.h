#pragma once
#include <engine/component.h>
#include <engine/handle.h>
#include <engine/tasks.h>

#include <string>

namespace engine {
class Animator;
class Image;
class Text;
} // namespace engine

// The result panel over the quiz screen after the last answer: the score, the category's first
// picture, and the close, menu, replay, next and share buttons. Its closing animation ends by
// removing the whole panel.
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

    void start() override;

    void OnClickClose();
    void OnClickMenu();
    void OnClickRePlay();
    void OnClickNext();
    void OnClickShare();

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
};
