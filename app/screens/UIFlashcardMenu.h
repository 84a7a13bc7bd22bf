#pragma once
#include "screens/UIFlashcardTile.h"

#include <string>

// A category tile of the home screen: the category's picture and caption, and under them the
// stars the child has reached in it (a filled star for each, an outline for each still to reach).
// With stars, the tile's caption says them too ("Animal, two stars of three"), for read-aloud.
class UIFlashcardMenu : public UIFlashcardTile {
  public:
    int index = 0;
    // The row of the three stars (images, in order).
    engine::ObjectHandle stars;

    void Init(int index, const std::string& image_path, const std::string& txt);
    // Chooses the tile's category and opens the flashcards screen.
    void OnClickCardMenu();
    // On a press: has the pictures of the tile's category made ready, so that the flashcards
    // screen a tap opens finds them loaded.
    void WarmPictures();

    // "Animal, two stars of three": what a tile with `count` stars is called; the caption alone
    // without stars.
    static std::string StarsCaption(const std::string& caption, int count);
};
