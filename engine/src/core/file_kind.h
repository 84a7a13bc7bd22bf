#pragma once
// What sits at a path, for the writers that replace files by rename and the readers of the
// app's own files: only regular files are read or replaced, never a folder, a FIFO or a device.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// "a folder", "a FIFO", "a device", "a socket" or "not a regular file" when something other than
// a regular file is at the path (a symbolic link is followed); nothing when a regular file or
// nothing at all is there.
std::optional<std::string> not_regular(const std::filesystem::path& path);

// The same for a mode from stat().
std::string kind_of_mode(unsigned mode);

// Creates a new, empty temporary file next to `target` (same folder, so a rename can replace
// the target), named after it with the process id and a counter, so two writers never share
// one. The descriptor is open for writing, or -1 with errno set; `temp` names the file.
int create_temp_beside(const std::filesystem::path& target, std::filesystem::path& temp);

// Removes the temporary files that create_temp_beside() made for `target` in runs that have
// ended (killed in the middle of a write); a live process's are left alone.
void remove_stale_temps(const std::filesystem::path& target);

// A file of the app's own, read whole.
struct ReadFile {
    enum class Outcome {
        Read,       // `text` holds the file
        Missing,    // nothing is there
        NotRegular, // `why` names what is there ("a FIFO"); it was not opened for reading
        TooLarge,   // larger than the limit: `text` holds its first `limit` bytes, `size` its size
        Failed,     // `why` says why
    };
    Outcome outcome = Outcome::Failed;
    std::string text;
    std::string why;
    std::uintmax_t size = 0;
};

// Reads a regular file of at most `limit` bytes. The open does not block (a FIFO put there after
// the look at it cannot hold the caller), and no more than `limit` + 1 bytes are ever read.
ReadFile read_regular_file(const std::filesystem::path& file, std::size_t limit);

// Replaces `target` whole with `bytes`: they go to a temporary file of their own beside it, which
// is synced and renamed over it, and the folder is synced, so a reader or a crash finds the old
// file or the new one, never a part of either. Something other than a regular file at `target`
// is left alone. `before_rename`, when given, runs once the new file is whole on disk, just
// before it takes the target's place; when it returns false (setting its `why`) nothing is
// replaced. Returns false with `why` (without the target's name) when the file was not
// replaced; no temporary file is left behind.
bool replace_file(const std::filesystem::path& target, std::string_view bytes, std::string& why,
                  const std::function<bool(std::string& why)>& before_rename = {});

} // namespace engine::files
