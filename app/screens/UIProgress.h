#pragma once
#include <engine/component.h>
#include <engine/handle.h>

#include <string>
#include <vector>

namespace engine {
class Animator;
class Text;
} // namespace engine

// The grown-ups' view of what has been learned on this device, opened from the home screen
// through the grown-ups' gate: a row per category with its known, missed and not-met-yet counts
// and the missed words, and a reset of the progress behind a confirmation. The back key or Close
// plays the closing animation, whose end removes the panel; with the confirmation open the back
// key answers it "No, keep".
class UIProgress : public engine::Component {
  public:
    engine::Ref<engine::Animator> _Anim;
    engine::ObjectHandle _Content;    // holds the rows; has a GridLayout; its parent is the viewport
    engine::ObjectHandle _ScrollView; // carries the ScrollRect
    engine::ObjectHandle _Confirm;    // the question asked before a reset, hidden until then

    // Takes the back key and the number keys from the home screen, and keeps keyboard focus
    // inside the panel (inside the confirmation while it is open).
    void awake() override;
    void start() override;
    void update() override;

    void OnClickReset();
    void OnClickResetYes();
    void OnClickResetNo();
    void OnClickClose();

    // Fills the rows from the memory per card, one per category in the order of the home screen.
    void ShowProgress();

    // "12 known, 3 missed, 35 not met yet".
    static std::string CountsText(int known, int missed, int notMet);
    // "Missed: Anteater, Bat" or "Nothing missed".
    static std::string MissedText(const std::vector<std::string>& words);

  private:
    bool _closing = false;
};

// One category's row of the progress view.
class UIProgressRow : public engine::Component {
  public:
    engine::Ref<engine::Text> txtCategory;
    engine::Ref<engine::Text> txtCounts;
    engine::Ref<engine::Text> txtMissed;

    // Shows the category `index` as the memory per card has it now.
    void Init(int index);
};
