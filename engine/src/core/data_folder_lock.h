#pragma once
// One run of the app per data folder: two runs writing one preference store would each undo the
// other's changes. Every run takes an advisory lock on a file in its data folder for as long as
// it runs; the kernel lets go of it when the process ends, however it ends.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    // Takes the lock of `folder`. When another process holds it, nothing is taken and
    // holder_pid() names that process (0 when it cannot be told). A folder where no lock can be
    // taken at all (read-only, a file system without locks) is logged once and not guarded.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False when another run holds the folder.
    bool acquired() const { return !m_held_elsewhere; }
    long holder_pid() const { return m_holder_pid; }
    const std::filesystem::path& file() const { return m_file; }

    // The lock file's name in the data folder.
    static constexpr const char* file_name = "instance.lock";

  private:
    std::filesystem::path m_file;
    int m_fd = -1;
    bool m_held_elsewhere = false;
    long m_holder_pid = 0;
};

} // namespace engine
