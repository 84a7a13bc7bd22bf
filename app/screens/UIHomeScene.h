#pragma once
#include <engine/component.h>
#include <engine/handle.h>

// The home screen: one tile per category in a scrolling grid, the exit, more-games, rate and
// credits buttons, and the music, effect and read-aloud switches. Its wake-up creates the
// application state and, once per process, loads the sounds and starts reading aloud.
class UIHomeScene : public engine::Component {
  public:
    engine::ObjectHandle content;    // holds the tiles; has a GridLayout; its parent is the viewport
    engine::ObjectHandle scrollView; // carries the ScrollRect
    int cardMenuCount = 0;
    // The switches of the music, the sound effects and reading aloud; each shows its state
    // through its "State" label and its colour.
    engine::ObjectHandle btnMusic;
    engine::ObjectHandle btnEffects;
    engine::ObjectHandle btnReadAloud;

    void awake() override;

    void CalulateContentSize();
    void InitScene();

    void OnClickExit();
    void OnClickMoreGames();
    void OnClickRateUs();
    void OnClickCredits();
    void OnClickMusic();
    void OnClickEffects();
    void OnClickReadAloud();

  private:
    void ShowSoundSwitches();
    // Where the app cannot end itself (a browser page), the exit button goes.
    void HideExit();
};
