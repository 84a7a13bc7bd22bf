#include "automation/page_commands.h"

#include "platform/web_page.h"

namespace engine::automation {

PageCommands::PageCommands() {
    platform::page::set_command_listener([this](std::string line) { m_lines.push_back(std::move(line)); });
}

PageCommands::~PageCommands() {
    platform::page::set_command_listener({});
}

std::optional<std::string> PageCommands::next(bool) {
    // Nothing to wait for: a page's scripts run between frames, never during one.
    if (m_lines.empty())
        return std::nullopt;
    std::string line = std::move(m_lines.front());
    m_lines.pop_front();
    return line;
}

} // namespace engine::automation
