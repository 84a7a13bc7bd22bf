#pragma once
#include <engine/component.h>
#include <engine/handle.h>

namespace engine {
class Animator;
}

// The rate-us prompt. Its close button or the back key closes it; its OK button opens the app's
// store page and stops the prompt for good. Either plays the closing animation, whose end
// removes the panel.
class UIRateUs : public engine::Component {
  public:
    // Takes the back key and the number keys from the screen under the panel while it is open.
    void awake() override;
    engine::Ref<engine::Animator> anim;

    void update() override;

    void OnClickClose();
    void OnClickOK();

  private:
    // Set once a button has closed the prompt: taps during the closing animation do nothing more.
    bool _closing = false;
};
