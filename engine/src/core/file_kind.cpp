/*
 * Tells regular files from other things by their stat() mode, and creates uniquely named temporary
 * files beside a target.
 */
#include "core/file_kind.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {

std::string kind_of_mode(unsigned mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    // A regular file's mode ends up here too, so not_regular() tests for that first.
    return "not a regular file";
}

std::optional<std::string> not_regular(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt; // nothing there (or nothing that can be looked at)
    if (S_ISREG(st.st_mode))
        return std::nullopt;
    return kind_of_mode(st.st_mode);
}

int create_temp_beside(const std::filesystem::path& target, std::filesystem::path& temp) {
    static std::atomic<unsigned> counter{0};
    const std::string base = target.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = base + std::to_string(counter.fetch_add(1));
        // O_EXCL refuses a name that already exists, such as one left by an earlier process with
        // the same id; the loop then moves from "prefs.tmp-42-0" to "prefs.tmp-42-1". Other errors
        // return at once with open()'s errno.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace engine::files
