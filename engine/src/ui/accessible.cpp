/*
 * Setters that mark the widget dirty only when the value differs, so setting the same state again
 * on every frame costs no more than a comparison.
 */
#include "engine/ui/accessible.h"

#include "ui/widget_dirty.h"

#include <utility>

namespace engine {

void Accessible::set_checked(bool on) {
    if (on == m_checked)
        return;
    m_checked = on;
    ui_detail::mark_dirty(*this);
}

void Accessible::set_name(std::string text) {
    if (text == name)
        return;
    name = std::move(text);
    ui_detail::mark_dirty(*this);
}

void Accessible::set_description(std::string text) {
    if (text == description)
        return;
    description = std::move(text);
    ui_detail::mark_dirty(*this);
}

} // namespace engine
