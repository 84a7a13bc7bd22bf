#pragma once
#include <engine/component.h>
#include <engine/handle.h>
#include <engine/registry.h>
#include <engine/ui/image.h>
#include <engine/ui/text.h>

#include <string>

// What a tile of the home screen's category grid and of the flashcards screen's card grid have in
// common: a picture and a word under it.
class UIFlashcardTile : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;

    // Registers the tile's fields on the type of a tile that builds on it.
    template <class T> static engine::TypeBuilder<T>& AddTileFields(engine::TypeBuilder<T>& type) {
        return type.field("image", &UIFlashcardTile::image).field("text", &UIFlashcardTile::text);
    }

  protected:
    // Shows the picture at `image_path` (a sprite) and the word `txt`.
    void Show(const std::string& image_path, const std::string& txt);
};
