#include "engine/prefs.h"

#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

Prefs* g_current = nullptr;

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

std::string errno_text() { return std::strerror(errno); }

}

Prefs::Prefs(std::filesystem::path file)
    : m_file(std::move(file)) {
    if (m_file.empty())
        return;
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return; // a first run: nothing stored yet
    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in) {
        log::write("prefs: cannot read " + m_file.string() + "; starting with an empty store");
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::write("prefs: " + m_file.string() + " is corrupt; starting with an empty store");
        return;
    }
    std::string bad;
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer() && !(value.is_number_unsigned() && value.get<std::uint64_t>() >
                                                                            std::uint64_t(std::numeric_limits<int>::max()))) {
            const auto v = value.get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                m_values[key] = static_cast<int>(v);
                continue;
            }
        }
        bad += bad.empty() ? "\"" + key + "\"" : ", \"" + key + "\"";
    }
    if (!bad.empty())
        log::write("prefs: " + m_file.string() + " holds values that are not integers (" + bad + "); they were dropped");
}

bool Prefs::has_key(std::string_view key) const { return m_values.find(key) != m_values.end(); }

int Prefs::get_int(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void Prefs::set_int(std::string_view key, int value) {
    auto it = m_values.find(key);
    if (it == m_values.end())
        m_values.emplace(std::string(key), value);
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

void Prefs::save() const {
    if (m_file.empty())
        return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : m_values)
        doc[key] = value;
    const std::string data = doc.dump(2) + "\n";

    // The new store goes to a temporary file next to the old one and replaces it by rename, so
    // the old file stays whole until the new one is complete on disk.
    const std::filesystem::path folder = m_file.parent_path();
    const std::filesystem::path temp = m_file.string() + ".tmp";
    std::error_code ec;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);

    auto fail = [&](const std::string& what) {
        log::write("prefs: cannot save " + m_file.string() + " (" + what + "); the value is kept until the app ends");
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(temp.string() + ": " + errno_text());
        return;
    }
    if (!write_all(fd, data) || ::fsync(fd) != 0) {
        const std::string why = errno_text();
        ::close(fd);
        ::unlink(temp.c_str());
        fail(temp.string() + ": " + why);
        return;
    }
    if (::close(fd) != 0) {
        const std::string why = errno_text();
        ::unlink(temp.c_str());
        fail(temp.string() + ": " + why);
        return;
    }
    if (::rename(temp.c_str(), m_file.c_str()) != 0) {
        const std::string why = errno_text();
        ::unlink(temp.c_str());
        fail(why);
        return;
    }
    // The rename itself is made durable by syncing the folder.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
}

Prefs* current_prefs() { return g_current; }
void set_current_prefs(Prefs* prefs) { g_current = prefs; }

}
