#pragma once
#include "screens/UIFlashcardTile.h"

#include <string>

// A category tile of the home screen.
class UIFlashcardMenu : public UIFlashcardTile {
  public:
    int index = 0;

    void Init(int index, const std::string& image_path, const std::string& txt);
    // Chooses the tile's category and opens the flashcards screen.
    void OnClickCardMenu();
    // On a press: has the pictures of the tile's category made ready, so that the flashcards
    // screen a tap opens finds them loaded.
    void WarmPictures();
};
