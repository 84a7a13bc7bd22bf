#pragma once
#include "screens/UIFlashcardTile.h"

#include <string>

// A card tile of the flashcards screen: the card's picture and word. A tap plays a click and the
// spoken word and counts towards the rate-us prompt.
class UIFlashcardPreview : public UIFlashcardTile {
public:
    int _index = 0;

    void Init(int index, const std::string& image_path, const std::string& txt);
    void OnClickPreview();
};
