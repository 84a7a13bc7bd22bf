/*
 * Loads a tile's sprite by path and sets picture and word; both references must be bound.
 */
#include "screens/UIFlashcardTile.h"

#include <engine/sprite.h>

void UIFlashcardTile::Show(const std::string& image_path, const std::string& txt) {
    image->set_sprite(engine::load<engine::Sprite>(image_path));
    text->set_text(txt);
}
