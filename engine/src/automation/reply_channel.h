#pragma once
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <string>

namespace engine::automation {

// The replies' own line to the reader. While it exists, standard output carries replies only:
// it takes the process's standard output for itself and points file descriptor 1 at standard
// error, so a stray print from anywhere in the process cannot break the one-line-per-command
// protocol. Restored on destruction.
class ReplyChannel {
  public:
    ReplyChannel();
    // Replies handed to `sink`, one line each without its newline (standard output untouched).
    explicit ReplyChannel(std::function<void(const std::string&)> sink)
        : m_sink(std::move(sink)) {}
    ~ReplyChannel();
    ReplyChannel(const ReplyChannel&) = delete;
    ReplyChannel& operator=(const ReplyChannel&) = delete;

    // Writes the reply as one line and flushes it; false once the reader has gone away.
    bool write(const nlohmann::ordered_json& reply);
    bool broken() const { return m_broken; }

  private:
    std::function<void(const std::string&)> m_sink;
    std::FILE* m_out = nullptr;
    int m_saved_stdout = -1;
    bool m_broken = false;
};

} // namespace engine::automation
