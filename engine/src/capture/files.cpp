/*
 * Writes byte buffers to files, turning the reason a replacement failed into a thrown Error that
 * names the path. The second entry point first checks who owns the name and moves to a sibling
 * name when that is another user, so callers must go on with the path it returns.
 */
#include "engine/capture.h"

#include "core/file_kind.h"

#include "engine/error.h"

#include <random>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {

namespace {

// Whether the name in its folder belongs to someone else (whatever kind of entry it is).
bool taken_by_another_user(const std::filesystem::path& path) {
    struct stat st {};
    // lstat judges a symbolic link by its own owner, not its target's. A name that cannot be
    // looked at counts as free, and the write then reports any real trouble.
    return ::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid();
}

} // namespace

void write_all_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.empty())
        throw Error("cannot write a file without a name");
    std::string why;
    if (!replace_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why))
        throw Error("cannot write " + path.string() + ": " + why);
}

std::filesystem::path write_own_file(const std::filesystem::path& path,
                                     const std::vector<std::uint8_t>& bytes) {
    if (!taken_by_another_user(path)) {
        write_all_bytes(path, bytes);
        return path;
    }
    const std::string stem = path.stem().string(), extension = path.extension().string();
    const std::string mine = stem + "-" + std::to_string(::geteuid());
    std::filesystem::path own = path.parent_path() / (mine + extension);
    std::random_device entropy;
    // For user 1000, shot.png becomes shot-1000.png, then up to eight names such as
    // shot-1000-52817.png.
    for (int attempt = 0; attempt < 8 && taken_by_another_user(own); ++attempt)
        own = path.parent_path() / (mine + "-" + std::to_string(entropy() % 1000000) + extension);
    // The loop also ends when its tries run out, so the last name is checked once more.
    if (taken_by_another_user(own))
        throw Error("cannot write " + path.string() +
                    ": it is another user's file, and so are the names beside it");
    write_all_bytes(own, bytes);
    return own;
}

} // namespace engine::files
