#include "engine/capture.h"

#include "core/file_kind.h"

#include "engine/error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace engine::files {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what, int error) {
    throw Error("cannot write " + path.string() + ": " + what + " (" + std::strerror(error) + ")");
}

} // namespace

void write_all_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.empty())
        throw Error("cannot write a file without a name");
    // Only a regular file is replaced: a FIFO, a device or a folder at the path is left alone.
    if (auto kind = not_regular(path))
        throw Error("cannot write " + path.string() + ": it is " + *kind + ", not a regular file");
    // A reader never sees half a file: the bytes go to a temporary file of this write's own in
    // the same folder, which then replaces the old file in one rename.
    std::filesystem::path temp;
    const int fd = create_temp_beside(path, temp);
    if (fd < 0)
        fail(path, "cannot create a temporary file beside it", errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            fail(path, "write failed", error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        fail(path, "sync failed", error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail(path, "close failed", error);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail(path, "rename failed", error);
    }
}

} // namespace engine::files
