/*
 * Collects files and texts through chained setters, then offers them through the browser's share
 * sheet or the engine's own. The two helpers at the end prepare a file's URL and the clipboard
 * text for that sheet.
 */
#include "engine/services/share.h"

#include "engine/log.h"
#include "engine/world.h"
#include "platform/web_page.h"
#include "services/share/share_sheet.h"

#include <system_error>

namespace engine::share {

NativeShare& NativeShare::add_file(const std::filesystem::path& path) {
    // With an error code the check does not throw: a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec))
        m_files.push_back(path);
    else
        log::write("share: " + path.string() + " is not a file; it is left out");
    return *this;
}

NativeShare& NativeShare::set_subject(std::string subject) {
    m_subject = std::move(subject);
    return *this;
}

NativeShare& NativeShare::set_text(std::string text) {
    m_text = std::move(text);
    return *this;
}

NativeShare& NativeShare::set_title(std::string title) {
    m_title = std::move(title);
    return *this;
}

// The fallback callback holds a copy of the request, since it may run after this object is gone,
// and checks for a world again for the same reason.
void NativeShare::share() {
    if (!World::current()) {
        log::write("share: no engine is running; \"" + m_subject + "\" was not shared");
        return;
    }
    // A browser that can share the picture gets it through its own share sheet; the engine's
    // sheet (with a download of the picture and the copy button) is there for the others, and
    // for a browser whose sheet then fails to open.
    if (!m_files.empty() && platform::page::share_files(m_files, m_subject, m_text, [request = *this] {
            if (World::current())
                ShareSheet::open(request);
        }))
        return;
    ShareSheet::open(*this);
}

std::string file_url(const std::filesystem::path& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    const std::string bytes = path.generic_string();
    if (bytes.empty() || bytes.front() != '/')
        url += '/';
    for (const char ch : bytes) {
        // Plain char may be signed; a byte from 0x80 up would then give a negative index into the
        // hex table.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += ch;
        } else {
            // Each byte is escaped by itself: a space becomes %20, and a two-byte UTF-8 letter
            // such as é becomes %C3%A9.
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    return url;
}

// The blank line appears only between two non-empty parts.
std::string clipboard_text(std::string_view subject, std::string_view text) {
    if (subject.empty())
        return std::string(text);
    if (text.empty())
        return std::string(subject);
    return std::string(subject) + "\n\n" + std::string(text);
}

} // namespace engine::share
