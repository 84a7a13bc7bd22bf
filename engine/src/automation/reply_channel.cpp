#include "automation/reply_channel.h"

#include <csignal>
#include <iostream>

#include <unistd.h>

namespace engine::automation {

ReplyChannel::ReplyChannel() {
    std::cout.flush();
    std::fflush(stdout);
    // A reader that closes its end must not kill the app with SIGPIPE; the write fails instead.
    std::signal(SIGPIPE, SIG_IGN);
    m_saved_stdout = ::dup(1);
    const int reply_fd = m_saved_stdout >= 0 ? ::dup(m_saved_stdout) : -1;
    if (reply_fd >= 0)
        m_out = ::fdopen(reply_fd, "w");
    if (!m_out) {
        if (reply_fd >= 0)
            ::close(reply_fd);
        m_broken = true;
        return;
    }
    ::dup2(2, 1);
}

ReplyChannel::~ReplyChannel() {
    if (m_out)
        std::fclose(m_out);
    std::cout.flush();
    std::fflush(stdout);
    if (m_saved_stdout >= 0) {
        ::dup2(m_saved_stdout, 1);
        ::close(m_saved_stdout);
    }
}

bool ReplyChannel::write(const nlohmann::ordered_json& reply) {
    if (m_broken)
        return false;
    // Invalid UTF-8 (a file name, an object name) is replaced rather than thrown on.
    const std::string line =
        reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (m_sink) {
        m_sink(line.substr(0, line.size() - 1));
        return true;
    }
    if (std::fwrite(line.data(), 1, line.size(), m_out) != line.size() || std::fflush(m_out) != 0)
        m_broken = true;
    return !m_broken;
}

} // namespace engine::automation
