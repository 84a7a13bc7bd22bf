#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Integers under string keys, persisted in one file. Every set() writes the whole store to a
// temporary file next to it, flushes and syncs it, and renames it over the old file, so a crash
// never leaves a half-written store. An unreadable or corrupt file gives an empty store and one
// log line. A store without a file (empty path) keeps its values in memory only.
class Prefs {
public:
    explicit Prefs(std::filesystem::path file);

    bool has_key(std::string_view key) const;
    // The stored value, or `fallback` (0) when the key was never written.
    int get_int(std::string_view key, int fallback = 0) const;
    // Stores and persists at once. A failed write is logged; the value stays in memory.
    void set_int(std::string_view key, int value);
    void delete_key(std::string_view key);
    const std::map<std::string, int, std::less<>>& all() const { return m_values; }
    const std::filesystem::path& file() const { return m_file; }

private:
    void save() const;
    std::filesystem::path m_file;
    std::map<std::string, int, std::less<>> m_values;
};

// Shorthands on the running engine's store, for app code.
namespace prefs {
bool has_key(std::string_view key);
int get_int(std::string_view key, int fallback = 0);
void set_int(std::string_view key, int value);
}

// The store the shorthands act on; set by the Engine (and by tests).
Prefs* current_prefs();
void set_current_prefs(Prefs* prefs);

}
