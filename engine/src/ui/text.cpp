#include "engine/ui/text.h"

#include "ui/widget_dirty.h"

namespace engine {

void Text::set_text(std::string text) {
    if (text == m_text)
        return;
    m_text = std::move(text);
    ui_detail::mark_dirty(*this);
}

}
