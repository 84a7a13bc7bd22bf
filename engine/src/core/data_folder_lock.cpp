#include "core/data_folder_lock.h"

#include "engine/log.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

#ifndef __EMSCRIPTEN__

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
    : m_file(folder / file_name) {
    m_fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (m_fd < 0) {
        log::write("engine: cannot open the lock file " + m_file.string() + " (" + std::strerror(errno) +
                   "); another run on the same data folder would not be noticed");
        return;
    }
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK) {
            m_held_elsewhere = true;
            char text[32] = {};
            const ssize_t n = ::pread(m_fd, text, sizeof text - 1, 0);
            long pid = 0;
            if (n > 0 && std::from_chars(text, text + n, pid).ec == std::errc{} && pid > 0)
                m_holder_pid = pid;
        } else {
            log::write("engine: cannot lock " + m_file.string() + " (" + std::strerror(errno) +
                       "); another run on the same data folder would not be noticed");
        }
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // The holder's process id, for the message of a second run (only a courtesy: a failure to
    // write it changes nothing).
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, pid.data(), pid.size(), 0) < 0)
        return;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock
}

#else

// The browser's file system has one tab per origin's storage and no locks.
DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
    : m_file(folder / file_name) {}
DataFolderLock::~DataFolderLock() = default;

#endif

} // namespace engine
