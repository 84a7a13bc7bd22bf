#pragma once
#include <engine/component.h>
#include <engine/handle.h>

#include <string>

namespace engine {
class Animator;
class Image;
class Text;
} // namespace engine

// The badge over the quiz picture after each answer: a tick on green and "Right!" for a right
// answer, a cross on orange and "It was:" with the asked card's picture and word for a wrong one,
// so that shape and words say which, not colour alone, and the child sees the pair although the
// next question is already up. It fades out by itself.
class UIQuizBadge : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Image> imgBadge; // the coloured ground
    engine::Ref<engine::Image> imgMark;  // the tick or the cross
    engine::Ref<engine::Text> txtBadge;
    // The asked card's picture and word, shown after a wrong answer.
    engine::Ref<engine::Image> imgCard;
    engine::Ref<engine::Text> txtWord;
    // The badge's two arrangements (inactive objects that hold the parts' rectangles).
    engine::ObjectHandle layoutRight;
    engine::ObjectHandle layoutWrong;

    // Shows the badge for an answer to the card whose word is `word` and whose picture is at
    // `picture`, starting its fade afresh.
    void Show(bool right, const std::string& word, const std::string& picture);
    // The fade's last event: the badge goes until the next answer.
    void OnBadgeFaded();

  private:
    bool m_second = false; // which of the two fade clips plays, so that each answer restarts it
};
