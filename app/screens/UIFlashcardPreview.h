#pragma once
#include <engine/component.h>
#include <engine/handle.h>

#include <string>

namespace engine {
class Image;
class Text;
}

// A card tile of the flashcards screen: the card's picture and word. A tap plays a click and the
// spoken word and counts towards the rate-us prompt.
class UIFlashcardPreview : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
    int _index = 0;

    void Init(int index, const std::string& image_path, const std::string& txt);
    void OnClickPreview();
};
