#pragma once
#include <string>

// One entry of the category menu: the tile's picture and caption.
struct FlashcardsMenu {
    std::string image; // resource path of the tile picture, loaded as a sprite
    std::string text;  // caption shown on the tile
};
