#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Integers under string keys, persisted in one file. Every set() that changes a value writes the
// whole store to a temporary file of its own next to it, flushes and syncs it, and renames it
// over the old file, so a crash never leaves a half-written store. A set() that changes nothing
// writes nothing. A corrupt or unreadable file gives one log line and a store of whatever
// "KEY": integer pairs can still be read from it; before the first write the old file is moved
// aside as FILE.corrupt (replacing an older one). Something other than a regular file at the
// path (a folder, a FIFO, a device) is never opened or replaced: the store keeps its values in
// memory, as does a store without a file (empty path).
class Prefs {
  public:
    explicit Prefs(std::filesystem::path file);

    bool has_key(std::string_view key) const;
    // The stored value, or `fallback` (0) when the key was never written.
    int get_int(std::string_view key, int fallback = 0) const;
    // Stores and persists at once. A failed write is logged; the value stays in memory.
    void set_int(std::string_view key, int value);
    void delete_key(std::string_view key);
    // Removes every key for which `doomed` says true, in one write (none when nothing goes).
    void delete_keys_if(const std::function<bool(std::string_view)>& doomed);
    const std::map<std::string, int, std::less<>>& all() const { return m_values; }
    const std::filesystem::path& file() const { return m_file; }
    // Whether every value is on disk: false after a write the disk refused, until one succeeds.
    bool saved() const { return !m_unsaved; }
    // Runs after every write that reached the file (the engine gives the browser build's write
    // through to the page's storage); nothing by default.
    void set_after_write(std::function<void()> after_write) { m_after_write = std::move(after_write); }

  private:
    void read_file();
    void remove_stale_temp_files() const;
    void save();
    bool write_file(std::string& why);
    std::filesystem::path m_file;
    std::map<std::string, int, std::less<>> m_values;
    std::function<void()> m_after_write;
    bool m_refused = false;   // not a regular file at the path: never written
    bool m_set_aside = false; // a corrupt or unreadable file to move aside before the first write
    bool m_unsaved = false;   // the last write failed
    bool m_failing = false;   // "cannot save" was logged and "saved again" was not
};

// Shorthands on the running engine's store, for app code.
namespace prefs {
bool has_key(std::string_view key);
int get_int(std::string_view key, int fallback = 0);
void set_int(std::string_view key, int value);
} // namespace prefs

// The store the shorthands act on: the running engine's, or null.
Prefs* current_prefs();

} // namespace engine
