#include "engine/ui/image.h"

#include "engine/sprite.h"
#include "ui/widget_dirty.h"

namespace engine {

void Image::set_sprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == m_sprite)
        return;
    m_sprite = std::move(sprite);
    ui_detail::mark_dirty(*this);
}

void Image::set_color(Color color) {
    if (color == m_color)
        return;
    m_color = color;
    ui_detail::mark_dirty(*this);
}

}
