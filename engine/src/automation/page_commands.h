#pragma once
// Commands from the page's own scripts in the browser build (window.flashcards.command(line)),
// taken between frames like a window's standard input. The page never closes the source.
#include "automation/command_source.h"

#include <deque>
#include <string>

namespace engine::automation {

class PageCommands final : public CommandSource {
  public:
    // Becomes the page's command listener for its lifetime.
    PageCommands();
    ~PageCommands() override;
    std::optional<std::string> next(bool wait) override;
    bool ended() const override { return false; }

  private:
    std::deque<std::string> m_lines;
};

} // namespace engine::automation
