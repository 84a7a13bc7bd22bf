#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Integers under string keys, persisted in one file. Every set() that changes a value writes the
// whole store to a temporary file of its own next to it, flushes and syncs it, and renames it
// over the old file, so a crash never leaves a half-written store. A set() that changes nothing
// writes nothing. A write the disk refuses keeps the values in memory; the next write and the
// store's end try again, and the log says when they are saved at last or lost. Entries of the
// file that are not integers (a newer version's) are kept as they are at every write.
//
// A corrupt, unreadable or oversized file gives one log line and a store of whatever
// "KEY": integer pairs can still be read from it; the first write that succeeds keeps the old
// file as FILE.corrupt (replacing an older one) once the new file is whole on disk, so a failed
// or interrupted write never loses it. With no FILE, the newest FILE.corrupt is read instead.
// Something other than a regular file at the path (a folder, a FIFO, a device) is never opened
// or replaced: the store keeps its values in memory, as does a store without a file (empty
// path).
class Prefs {
  public:
    explicit Prefs(std::filesystem::path file);
    // Writes the values once more when the last write failed, and logs whether they were saved.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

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

    // The largest file read whole; of a larger one only the pairs in this much of it are kept.
    static constexpr std::size_t max_file_bytes = 1 << 20;

  private:
    void read_file();
    // Reads the store from `text` (the file `from`); false when it is not a whole store.
    bool read_text(const std::string& text, const std::filesystem::path& from);
    void salvage(const std::string& text, const std::string& what);
    void recover_from_aside();
    void save();
    bool write_file(std::string& why);
    bool set_aside(std::string& why);
    std::filesystem::path m_file;
    std::map<std::string, int, std::less<>> m_values;
    // Entries that are not integers, each as its JSON text, written back as they were.
    std::map<std::string, std::string, std::less<>> m_kept;
    // What the file holds, to tell what a write that never succeeds loses.
    std::map<std::string, int, std::less<>> m_on_disk;
    std::function<void()> m_after_write;
    bool m_refused = false;   // not a regular file at the path: never written
    bool m_set_aside = false; // a damaged file to keep as FILE.corrupt once a new one is written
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
