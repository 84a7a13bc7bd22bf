#pragma once
#include <engine/component.h>
#include <engine/handle.h>

// The home screen: one tile per category in a scrolling grid, the exit, more-games, rate and
// credits buttons, the grown-ups' button, and the music, effect and read-aloud switches. Its
// wake-up creates the application state and, once per process, loads the sounds and starts
// reading aloud.
class UIHomeScene : public engine::Component {
  public:
    // How long the grown-ups' button is held down before the grown-ups' gate asks its sum: a
    // child tapping round the screen does not come upon it.
    static constexpr float GROWN_UPS_HOLD_SECONDS = 2.0f;

    engine::ObjectHandle content;    // holds the tiles; has a GridLayout; its parent is the viewport
    engine::ObjectHandle scrollView; // carries the ScrollRect
    int cardMenuCount = 0;
    // The switches of the music, the sound effects and reading aloud; each shows its state
    // through its "State" label and its colour.
    engine::ObjectHandle btnMusic;
    engine::ObjectHandle btnEffects;
    engine::ObjectHandle btnReadAloud;
    // Held down for GROWN_UPS_HOLD_SECONDS (its "Fill" child grows across it meanwhile), or pressed
    // with Return or Space, it asks the grown-ups' gate and then opens the progress view.
    engine::ObjectHandle btnGrownUps;

    UIHomeScene() { join(Step::Animate); }
    void awake() override;
    // Follows a hold of the grown-ups' button; true while it is held.
    bool animate(float dt) override;

    void CalulateContentSize();
    void InitScene();

    void OnClickExit();
    void OnClickMoreGames();
    void OnClickRateUs();
    void OnClickCredits();
    void OnClickMusic();
    void OnClickEffects();
    void OnClickReadAloud();
    void OnClickGrownUps();

  private:
    // Asks the grown-ups' gate, then opens the progress view.
    void AskForProgress();
    void ShowHold(float fraction);
    // Seconds the pointer has held the grown-ups' button down; below 0 while it does not.
    float _GrownUpsHeld = -1.0f;
    bool _GrownUpsAsked = false; // this hold has asked the gate already
    void ShowSoundSwitches();
    // Where the app cannot end itself (a browser page), the exit button goes.
    void HideExit();
};
