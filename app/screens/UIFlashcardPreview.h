#pragma once
#include "screens/UIFlashcardTile.h"

#include <string>

// A card tile of the flashcards screen: the card's picture and word. A tap plays a click and the
// spoken word and counts towards the rate-us prompt. The result panel's missed cards are the same
// tiles, smaller, whose taps are not counted.
class UIFlashcardPreview : public UIFlashcardTile {
  public:
    int _index = 0;
    // Whether a tap counts towards the rate-us prompt.
    bool countsRateUs = true;
    // The speaker mark on the card, shown while its word plays.
    engine::Ref<engine::Image> speaker;

    void Init(int index, const std::string& image_path, const std::string& txt);
    void OnClickPreview();
    // Bound to the tap beside OnClickPreview: shows the speaker mark for as long as the word
    // plays (not at all while the sound effects are off).
    void ShowSpeaking();
    // Bound to the press: readies the click and the word, so the tap that may follow plays both
    // at once.
    void PrepareSound();

    void update() override;

  private:
    double m_speaking_until = -1.0;
};
