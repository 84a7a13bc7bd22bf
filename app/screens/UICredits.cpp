/*
 * Fills the credits panel once in awake, then waits for the back key or the close handler. The
 * licence file passes through ShortForm, which keeps a single section, and the app's name and
 * version are appended. Closing only sets an animator flag; nothing here removes the panel.
 */
#include "screens/UICredits.h"

#include "state/Const.h"

#include <engine/anim.h>
#include <engine/input.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/ui/text.h>

#include <fstream>
#include <sstream>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UICredits>("UICredits")
        .field("_TxtTitle", &UICredits::_TxtTitle)
        .field("_Anim", &UICredits::_Anim)
        .field("_TxtLicenses", &UICredits::_TxtLicenses)
        .handler("OnClickCloseMenu", &UICredits::OnClickCloseMenu);
    return true;
}();

std::string trim(const std::string& s) {
    // Includes the carriage return because getline splits at the newline alone, and awake reads
    // the file in binary mode.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::string UICredits::ShortForm(const std::string& markdown) {
    std::istringstream in(markdown);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        const std::string text = trim(line);
        // A heading of any level ends the section, even a deeper one.
        if (text.starts_with("#")) {
            if (inside)
                break;
            const auto title = text.find_first_not_of('#');
            // For "## Short form" the title starts at position 2, and trimming " Short form" gives
            // the match. A line of nothing but "#" has no title and opens no section.
            inside = title != std::string::npos && trim(text.substr(title)) == "Short form";
            continue;
        }
        if (!inside || text.empty())
            continue;
        // One bullet per line of the file, so that an entry that wraps still reads as one.
        if (!out.empty())
            out += '\n';
        out += "\u2022 " + text;
    }
    return out;
}

void UICredits::awake() {
    // Comes before the early return, so the panel takes the keys even when there is no text to
    // fill.
    engine::input::add_panel(handle());
    engine::Text* licenses = _TxtLicenses.get();
    engine::Resources* resources = engine::Resources::current();
    if (!licenses || !resources)
        return;
    // The fine print ends with the app's name and version, shown even without the licence file.
    std::string fine_print;
    if (const auto file = resources->file("LICENSES", ".md")) {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        fine_print = ShortForm(text.str()) + "\n\n";
    }
    licenses->set_text(fine_print + FLASHCARDS_DISPLAY_NAME " " FLASHCARDS_VERSION);
}

void UICredits::update() {
    if (engine::input::back_key_down())
        OnClickCloseMenu();
}

void UICredits::OnClickCloseMenu() {
    // Calling this again while the panel is closing just sets the same flag to true.
    _Anim->set_bool(Const::ANIM_MENU_CLOSE, true);
}
