#include "engine/prefs.h"

#include "core/file_kind.h"
#include "core/process_state.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Writes all of `data` to the descriptor; false with errno set when it cannot.
bool write_all(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string errno_text() {
    return std::strerror(errno);
}

// Reads the descriptor to its end; false with errno set when a read fails.
bool read_all(int fd, std::string& out) {
    char chunk[4096];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What a damaged store still holds: every "KEY": integer pair that is whole, that is, followed
// by a comma or a closing brace (a number cut off at the end may have lost digits). A later pair
// of the same key wins, as in a whole file.
std::map<std::string, int, std::less<>> scan_pairs(std::string_view text) {
    std::map<std::string, int, std::less<>> found;
    std::size_t i = 0;
    while ((i = text.find('"', i)) != std::string_view::npos) {
        // The string from this quote to the next one that is not escaped.
        std::size_t close = i + 1;
        while (close < text.size() && text[close] != '"')
            close += text[close] == '\\' ? 2 : 1;
        if (close >= text.size())
            break;
        const std::string_view quoted = text.substr(i, close + 1 - i);
        i = close + 1;
        std::size_t j = i;
        while (j < text.size() && is_blank(text[j]))
            ++j;
        if (j >= text.size() || text[j] != ':')
            continue;
        ++j;
        while (j < text.size() && is_blank(text[j]))
            ++j;
        const std::size_t number = j;
        if (j < text.size() && text[j] == '-')
            ++j;
        const std::size_t digits = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            ++j;
        if (j == digits)
            continue;
        const std::size_t number_end = j;
        while (j < text.size() && is_blank(text[j]))
            ++j;
        if (j >= text.size() || (text[j] != ',' && text[j] != '}'))
            continue;
        long long value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + number, text.data() + number_end, value);
        if (ec != std::errc{} || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max())
            continue;
        const auto key = nlohmann::json::parse(quoted, nullptr, false);
        if (!key.is_string())
            continue;
        found[key.get<std::string>()] = static_cast<int>(value);
        i = j;
    }
    return found;
}

} // namespace

Prefs::Prefs(std::filesystem::path file)
    : m_file(std::move(file)) {
    if (m_file.empty())
        return;
    remove_stale_temp_files();
    read_file();
}

void Prefs::remove_stale_temp_files() const {
    // A run killed in the middle of a write leaves its temporary file, named after its process:
    // one whose process is gone is removed; a live writer's is left alone.
    const std::string prefix = m_file.filename().string() + ".tmp-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(m_file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        long pid = 0;
        const char* digits = name.data() + prefix.size();
        const auto [ptr, err] = std::from_chars(digits, name.data() + name.size(), pid);
        if (err != std::errc{} || ptr == digits || *ptr != '-' || pid <= 0)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH && it->is_regular_file(ec))
            ::unlink(it->path().c_str());
    }
}

void Prefs::read_file() {
    const std::string name = m_file.string();
    struct stat st {};
    if (::stat(m_file.c_str(), &st) != 0) {
        if (errno != ENOENT)
            log::write("prefs: cannot look at " + name + " (" + errno_text() +
                       "); starting with an empty store");
        return; // ENOENT: a first run, nothing stored yet
    }
    auto refuse = [&](unsigned mode) {
        m_refused = true;
        log::write(
            "prefs: " + name + " is " + files::kind_of_mode(mode) +
            ", not a preference file; it is left alone and the preferences are kept in memory until the "
            "app ends");
    };
    if (!S_ISREG(st.st_mode))
        return refuse(st.st_mode);
    // Non-blocking, so that a FIFO put there after the look above cannot hold the start.
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    auto unreadable = [&](const std::string& why) {
        m_set_aside = true;
        log::write("prefs: cannot read " + name + " (" + why +
                   "); starting with an empty store; the file is kept as " + name +
                   ".corrupt before the first save");
    };
    if (fd < 0)
        return unreadable(errno_text());
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(st.st_mode);
    }
    std::string text;
    const bool whole = read_all(fd, text);
    const std::string why = errno_text();
    ::close(fd);
    if (!whole)
        return unreadable(why);

    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        m_set_aside = true;
        m_values = scan_pairs(text);
        std::string keys;
        for (auto& [key, value] : m_values)
            keys += (keys.empty() ? "" : ", ") + key;
        log::write("prefs: " + name + " is corrupt; " +
                   (m_values.empty()
                        ? std::string("nothing could be recovered from it, starting with an empty store")
                        : std::to_string(m_values.size()) +
                              " values recovered by a plain scan of \"KEY\": integer pairs (" + keys + ")") +
                   "; the old file is kept as " + name + ".corrupt before the first save");
        return;
    }
    std::string bad;
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer() &&
            !(value.is_number_unsigned() &&
              value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))) {
            const auto v = value.get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                m_values[key] = static_cast<int>(v);
                continue;
            }
        }
        bad += bad.empty() ? "\"" + key + "\"" : ", \"" + key + "\"";
    }
    if (!bad.empty())
        log::write("prefs: " + name + " holds values that are not integers (" + bad + "); they were dropped");
}

bool Prefs::has_key(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

int Prefs::get_int(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void Prefs::set_int(std::string_view key, int value) {
    auto it = m_values.find(key);
    if (it == m_values.end())
        m_values.emplace(std::string(key), value);
    else if (it->second == value && !m_unsaved)
        return; // nothing changes, so nothing is written
    else
        it->second = value;
    save();
}

void Prefs::delete_key(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end())
        return;
    m_values.erase(it);
    save();
}

void Prefs::delete_keys_if(const std::function<bool(std::string_view)>& doomed) {
    if (std::erase_if(m_values, [&doomed](const auto& entry) { return doomed(entry.first); }) > 0)
        save();
}

void Prefs::save() {
    if (m_file.empty())
        return;
    if (m_refused) {
        m_unsaved = true; // logged once, when the store was opened
        return;
    }
    // A disk that refuses writes is logged when it starts refusing and when it works again, not
    // at every change in between.
    std::string why;
    if (write_file(why)) {
        m_unsaved = false;
        if (m_failing)
            log::write("prefs: " + m_file.string() + " is saved again");
        m_failing = false;
        return;
    }
    m_unsaved = true;
    if (!m_failing)
        log::write("prefs: cannot save " + m_file.string() + " (" + why +
                   "); the values are kept in memory and saved with the next change that can be written");
    m_failing = true;
}

bool Prefs::write_file(std::string& why) {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : m_values)
        doc[key] = value;
    const std::string data = doc.dump(2) + "\n";

    const std::filesystem::path folder = m_file.parent_path();
    std::error_code ec;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);

    // Only a regular file is replaced: something else put there meanwhile is left alone.
    if (auto kind = files::not_regular(m_file)) {
        why = m_file.string() + " is " + *kind;
        return false;
    }
    // A file that could not be read is kept, once, before anything replaces it.
    if (m_set_aside) {
        const std::filesystem::path kept = m_file.string() + ".corrupt";
        if (auto kind = files::not_regular(kept)) {
            why = "cannot keep the damaged file as " + kept.string() + ", which is " + *kind;
            return false;
        }
        if (::rename(m_file.c_str(), kept.c_str()) != 0 && errno != ENOENT) {
            why = "cannot keep the damaged file as " + kept.string() + ": " + errno_text();
            return false;
        }
        m_set_aside = false;
    }

    // The new store goes to a temporary file of its own next to the old one and replaces it by
    // rename, so the old file stays whole until the new one is complete on disk, and another
    // writer's temporary file is never this one's.
    std::filesystem::path temp;
    const int fd = files::create_temp_beside(m_file, temp);
    if (fd < 0) {
        why = "cannot create a temporary file beside it: " + errno_text();
        return false;
    }
    if (!write_all(fd, data) || ::fsync(fd) != 0) {
        why = temp.filename().string() + ": " + errno_text();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        why = temp.filename().string() + ": " + errno_text();
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), m_file.c_str()) != 0) {
        why = errno_text();
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is made durable by syncing the folder.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (m_after_write)
        m_after_write();
    return true;
}

namespace prefs {
bool has_key(std::string_view key) {
    Prefs* p = current_prefs();
    return p && p->has_key(key);
}
int get_int(std::string_view key, int fallback) {
    Prefs* p = current_prefs();
    return p ? p->get_int(key, fallback) : fallback;
}
void set_int(std::string_view key, int value) {
    if (Prefs* p = current_prefs())
        p->set_int(key, value);
    else
        log::write("prefs: no preference store is open; \"" + std::string(key) + "\" was not stored");
}
} // namespace prefs

Prefs* current_prefs() {
    return process_state().prefs;
}

} // namespace engine
