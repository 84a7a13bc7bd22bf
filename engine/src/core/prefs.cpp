#include "engine/prefs.h"

#include "core/file_kind.h"
#include "core/json_lines.h"
#include "core/process_state.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// A damaged file gives at most this many values, and a log line names at most a few of them,
// each cut to a readable length: a huge damaged file costs a bounded time and one short line.
constexpr std::size_t max_salvaged = 20000;
constexpr std::size_t keys_named = 12;
constexpr std::size_t key_shown = 48;
// The store is a flat object; a newer version's value may nest a little, never this deep.
constexpr int max_depth = 64;
// Where a damaged file is kept: FILE.corrupt, or when something other than a regular file is in
// the way there, FILE.corrupt.1 to FILE.corrupt.9.
constexpr int aside_names = 10;

std::string errno_text() {
    return std::strerror(errno);
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::filesystem::path aside_name(const std::filesystem::path& file, int n) {
    return file.string() + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
}

// "KEY_A, KEY_B and 3 more": the keys of a map, a few of them, each cut short when long.
template <typename Map> std::string named_keys(const Map& keys, const char* quote = "") {
    std::string out;
    std::size_t n = 0;
    for (auto& [key, value] : keys) {
        if (n == keys_named) {
            out += " and " + std::to_string(keys.size() - n) + " more";
            break;
        }
        out += (n++ == 0 ? "" : ", ") + std::string(quote) +
               (key.size() > key_shown ? key.substr(0, key_shown) + "..." : key) + quote;
    }
    return out;
}

// What a damaged store still holds: every "KEY": integer pair that is whole, that is, followed
// by a comma or a closing brace (a number cut off at the end may have lost digits). A later pair
// of the same key wins, as in a whole file. Any key is taken, whatever its name.
std::map<std::string, int, std::less<>> scan_pairs(std::string_view text) {
    std::map<std::string, int, std::less<>> found;
    std::size_t i = 0;
    while ((i = text.find('"', i)) != std::string_view::npos && found.size() < max_salvaged) {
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

// The value as an int, when it is an integer that fits one.
std::optional<int> as_int(const nlohmann::json& value) {
    if (!value.is_number_integer())
        return std::nullopt;
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                   ? std::nullopt
                   : std::optional<int>(static_cast<int>(value.get<std::uint64_t>()));
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

Prefs::Prefs(std::filesystem::path file)
    : m_file(std::move(file)) {
    if (m_file.empty())
        return;
    // A run killed in the middle of a write leaves its temporary file, named after its process:
    // one whose process is gone is removed; a live writer's is left alone.
    files::remove_stale_temps(m_file);
    for (int n = 0; n < aside_names; ++n)
        files::remove_stale_temps(aside_name(m_file, n));
    read_file();
    m_on_disk = m_values;
}

Prefs::~Prefs() {
    if (m_file.empty() || m_refused || !m_unsaved)
        return;
    // The disk refused the last write: one more try, and the log says how it ended.
    std::string why;
    if (write_file(why)) {
        log::write("prefs: " + m_file.string() + " is saved again, as the app ends");
        return;
    }
    std::map<std::string, std::string, std::less<>> lost;
    for (auto& [key, value] : m_values)
        if (auto it = m_on_disk.find(key); it == m_on_disk.end() || it->second != value)
            lost.emplace(key + " " + std::to_string(value), "");
    for (auto& [key, value] : m_on_disk)
        if (!m_values.contains(key))
            lost.emplace(key + " (removed)", "");
    log::write("prefs: cannot save " + m_file.string() + " as the app ends (" + why + "); " +
               (lost.empty() ? std::string("nothing is lost (the file holds the same values)")
                             : "the changes since the last save are lost: " + named_keys(lost)));
}

void Prefs::read_file() {
    const std::string name = m_file.string();
    const files::ReadFile read = files::read_regular_file(m_file, max_file_bytes);
    using Outcome = files::ReadFile::Outcome;
    switch (read.outcome) {
    case Outcome::Missing:
        return recover_from_aside(); // a first run, or a run that ended while setting a file aside
    case Outcome::NotRegular:
        m_refused = true;
        log::write(
            "prefs: " + name + " is " + read.why +
            ", not a preference file; it is left alone and the preferences are kept in memory until the "
            "app ends");
        return;
    case Outcome::Failed:
        m_set_aside = true;
        log::write("prefs: cannot read " + name + " (" + read.why +
                   "); starting with an empty store; the file is kept as " + name +
                   ".corrupt once a new one is saved");
        return;
    case Outcome::TooLarge:
        return salvage(read.text, "is " + std::to_string(read.size) +
                                      " bytes, larger than a preference file may be (" +
                                      std::to_string(max_file_bytes) + "); of its first " +
                                      std::to_string(max_file_bytes) + " bytes,");
    case Outcome::Read:
        if (!read_text(read.text, m_file))
            salvage(read.text, "is corrupt;");
        return;
    }
}

bool Prefs::read_text(const std::string& text, const std::filesystem::path& from) {
    if (json_nesting_beyond(text, max_depth))
        return false;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return false;
    for (auto& [key, value] : doc.items()) {
        if (const auto v = as_int(value))
            m_values[key] = *v;
        else
            m_kept[key] = value.dump();
    }
    if (!m_kept.empty())
        log::write("prefs: " + from.string() + " holds values that are not integers (" +
                   named_keys(m_kept, "\"") + "); they are kept as they are");
    return true;
}

void Prefs::salvage(const std::string& text, const std::string& what) {
    const std::string name = m_file.string();
    m_set_aside = true;
    m_values = scan_pairs(text);
    log::write("prefs: " + name + " " + what + " " +
               (m_values.empty()
                    ? std::string("nothing could be recovered from it, starting with an empty store")
                    : std::to_string(m_values.size()) +
                          " values recovered by a plain scan of \"KEY\": integer pairs (" +
                          named_keys(m_values) + ")") +
               "; the old file is kept as " + name + ".corrupt once a new one is saved");
}

void Prefs::recover_from_aside() {
    // The newest of the damaged files kept aside: a run that set one aside and ended before its
    // new file took the old one's place, or whose every write was refused, left its values there.
    std::optional<std::filesystem::path> newest;
    std::filesystem::file_time_type newest_time{};
    for (int n = 0; n < aside_names; ++n) {
        const std::filesystem::path candidate = aside_name(m_file, n);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec))
            continue;
        const auto time = std::filesystem::last_write_time(candidate, ec);
        if (!ec && (!newest || time > newest_time)) {
            newest = candidate;
            newest_time = time;
        }
    }
    if (!newest)
        return;
    const files::ReadFile read = files::read_regular_file(*newest, max_file_bytes);
    if (read.outcome != files::ReadFile::Outcome::Read && read.outcome != files::ReadFile::Outcome::TooLarge)
        return;
    if (read.outcome == files::ReadFile::Outcome::TooLarge || !read_text(read.text, *newest))
        m_values = scan_pairs(read.text);
    if (m_values.empty() && m_kept.empty())
        return;
    log::write("prefs: " + m_file.string() + " is missing; " + std::to_string(m_values.size()) +
               " values recovered from " + newest->string() + " (" + named_keys(m_values) + "), saved to " +
               m_file.filename().string() + " with the next change");
}

bool Prefs::has_key(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

int Prefs::get_int(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void Prefs::set_int(std::string_view key, int value) {
    if (auto kept = m_kept.find(key); kept != m_kept.end())
        m_kept.erase(kept); // the app's integer takes the place of what a newer version kept there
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
                   "); the values are kept in memory and saved with the next change that can be "
                   "written, or as the app ends");
    m_failing = true;
}

bool Prefs::set_aside(std::string& why) {
    // The damaged file gets a second name first (a hard link), so that until the new file
    // replaces it, it is there under both; where links cannot be made, it is moved, and a start
    // that finds no FILE reads the one kept aside.
    std::string last_why = "no name is free";
    for (int n = 0; n < aside_names; ++n) {
        const std::filesystem::path kept = aside_name(m_file, n);
        if (auto kind = files::not_regular(kept)) {
            last_why = kept.string() + " is " + *kind;
            continue; // a folder in the way: the next name
        }
        std::filesystem::path link;
        const int fd = files::create_temp_beside(kept, link);
        if (fd < 0) {
            last_why = "cannot create a file beside " + kept.string() + ": " + errno_text();
            continue;
        }
        ::close(fd);
        ::unlink(link.c_str());
        if (::link(m_file.c_str(), link.c_str()) == 0) {
            if (::rename(link.c_str(), kept.c_str()) == 0)
                return true;
            last_why = "cannot keep it as " + kept.string() + ": " + errno_text();
            ::unlink(link.c_str());
            continue;
        }
        if (errno == ENOENT)
            return true; // gone meanwhile: nothing to keep
        if (::rename(m_file.c_str(), kept.c_str()) == 0 || errno == ENOENT)
            return true;
        last_why = "cannot keep it as " + kept.string() + ": " + errno_text();
    }
    // Never keeping it must not stop every save: the values read from it are in the new file.
    log::write("prefs: cannot keep the damaged " + m_file.string() + " aside (" + last_why +
               "); the new file replaces it");
    why.clear();
    return true;
}

bool Prefs::write_file(std::string& why) {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, text] : m_kept)
        doc[key] = nlohmann::json::parse(text, nullptr, false);
    for (auto& [key, value] : m_values)
        doc[key] = value;
    const std::string data = doc.dump(2) + "\n";

    const std::filesystem::path folder = m_file.parent_path();
    std::error_code ec;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);

    // A damaged file is kept aside once the new store is whole on disk, just before the new one
    // takes its place: a write that fails or a run that ends before leaves it where it was.
    const bool aside = m_set_aside;
    if (!files::replace_file(
            m_file, data, why,
            aside ? std::function<bool(std::string&)>([this](std::string& w) { return set_aside(w); })
                  : std::function<bool(std::string&)>())) {
        if (why.starts_with("it is "))
            why = m_file.string() + " is " + why.substr(6);
        return false;
    }
    m_set_aside = false;
    m_on_disk = m_values;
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
