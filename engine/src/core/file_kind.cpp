/*
 * Reads and replaces whole regular files, turning away folders, FIFOs, devices and sockets. A
 * replacement goes through a temporary file in the target's folder: written, synced, closed,
 * offered to the caller's callback, then renamed into place. The temporary's name carries the
 * process id, which the cleanup of stale files parses to tell abandoned ones from those of running
 * processes. Reasons for failure come from errno, which is read or copied before any cleanup call
 * can change it.
 */
#include "core/file_kind.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {

namespace {

std::string errno_text(int error) {
    return std::strerror(error);
}

// Writes all of `data` to the descriptor; false with errno set when it cannot.
bool write_all(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // write() may take only part of the data, so each round goes on from what has been
        // accepted so far.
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

// Creation and cleanup both build on this prefix; if they differed, stale files would no longer be
// found.
std::string temp_prefix(const std::filesystem::path& target) {
    return target.filename().string() + ".tmp-";
}

} // namespace

std::string kind_of_mode(unsigned mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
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

// For settings.json in process 4242 the first name is settings.json.tmp-4242-0. The counter is
// atomic and shared by the whole process, so threads writing the same target get different names.
int create_temp_beside(const std::filesystem::path& target, std::filesystem::path& temp) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path base =
        target.parent_path() / (temp_prefix(target) + std::to_string(::getpid()) + "-");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = base.string() + std::to_string(counter.fetch_add(1));
        // O_EXCL refuses a name that already exists, even as a symbolic link. Only that case moves
        // on to the next number; other errors would repeat, so they go straight back to the
        // caller.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void remove_stale_temps(const std::filesystem::path& target) {
    const std::string prefix = temp_prefix(target);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        long pid = 0;
        const char* digits = name.data() + prefix.size();
        const auto [ptr, err] = std::from_chars(digits, name.data() + name.size(), pid);
        // Digits that run to the end of the name leave ptr on the string's terminating null, which
        // is valid to read and is not '-'. Zero and negative ids are skipped because kill() takes
        // them as process groups.
        if (err != std::errc{} || ptr == digits || *ptr != '-' || pid <= 0)
            continue;
        std::error_code kind;
        // Signal 0 only asks whether the process exists. EPERM means it does but belongs to
        // someone else, so only ESRCH marks the file as abandoned.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH && it->is_regular_file(kind))
            ::unlink(it->path().c_str());
    }
}

ReadFile read_regular_file(const std::filesystem::path& file, std::size_t limit) {
    ReadFile out;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        out.outcome = errno == ENOENT ? ReadFile::Outcome::Missing : ReadFile::Outcome::Failed;
        out.why = errno_text(errno);
        return out;
    }
    // Checked before opening, since merely opening a device can have effects of its own.
    if (!S_ISREG(st.st_mode)) {
        out.outcome = ReadFile::Outcome::NotRegular;
        out.why = kind_of_mode(st.st_mode);
        return out;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.outcome = errno == ENOENT ? ReadFile::Outcome::Missing : ReadFile::Outcome::Failed;
        out.why = errno_text(errno);
        return out;
    }
    // What was opened is looked at again: something put there after the first look is not read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.outcome = ReadFile::Outcome::NotRegular;
        out.why = kind_of_mode(st.st_mode);
        return out;
    }
    out.size = static_cast<std::uintmax_t>(st.st_size);
    char chunk[16384];
    while (out.text.size() <= limit) {
        // Asks for one byte beyond the limit, which is how a file that is too large shows itself.
        // With a limit of 10, an 11-byte file fills text to 11, ends the loop and is cut back to
        // 10 below.
        const std::size_t want = std::min(sizeof chunk, limit + 1 - out.text.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.why = errno_text(errno);
            ::close(fd);
            out.outcome = ReadFile::Outcome::Failed;
            return out;
        }
        if (n == 0)
            break;
        out.text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (out.text.size() > limit) {
        out.text.resize(limit);
        // The file may have grown since fstat(), so the reported size is kept above the limit
        // whatever st_size said.
        out.size = std::max<std::uintmax_t>(out.size, limit + 1);
        out.outcome = ReadFile::Outcome::TooLarge;
        return out;
    }
    // What was actually read counts here, not the earlier st_size, which may be out of date.
    out.size = out.text.size();
    out.outcome = ReadFile::Outcome::Read;
    return out;
}

bool replace_file(const std::filesystem::path& target, std::string_view bytes, std::string& why,
                  const std::function<bool(std::string& why)>& before_rename) {
    // Only a regular file is replaced: something else put there is left alone.
    if (auto kind = not_regular(target)) {
        why = "it is " + *kind + ", not a regular file";
        return false;
    }
    std::filesystem::path temp;
    const int fd = create_temp_beside(target, temp);
    if (fd < 0) {
        why = "cannot create a temporary file beside it (" + errno_text(errno) + ")";
        return false;
    }
    // The error number is passed in because close() and unlink() may overwrite errno. The
    // descriptor must already be closed by the caller.
    auto give_up = [&](const std::string& what, int error) {
        why = what + " (" + errno_text(error) + ")";
        ::unlink(temp.c_str());
        return false;
    };
    if (!write_all(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return give_up("write failed", error);
    }
    // A file system that cannot sync (EINVAL) has nothing more to make durable.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        return give_up("sync failed", error);
    }
    if (::close(fd) != 0)
        return give_up("close failed", errno);
    // The callback's own reason is passed on as it is, and the target has not been touched yet.
    if (before_rename && !before_rename(why)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return give_up("rename failed", errno);
    // The rename itself is made durable by syncing the folder.
    const std::filesystem::path folder = target.parent_path();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so trouble with the folder does not turn the result into a
    // failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace engine::files
