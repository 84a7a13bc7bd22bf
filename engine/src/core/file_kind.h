#pragma once
// What sits at a path, for the writers that replace files by rename and the readers of the
// app's own files: only regular files are read or replaced, never a folder, a FIFO or a device.
#include <filesystem>
#include <optional>
#include <string>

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

} // namespace engine::files
