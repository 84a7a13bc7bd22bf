#pragma once
#include <engine/component.h>
#include <engine/handle.h>

#include <string>

namespace engine {
class Image;
class Text;
}

// A category tile of the home screen.
class UIFlashcardMenu : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
    int index = 0;

    void Init(int index, const std::string& image_path, const std::string& txt);
    // Chooses the tile's category and opens the flashcards screen.
    void OnClickCardMenu();
};
