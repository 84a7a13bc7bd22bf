/*
 * Runs a program as a child process and talks to it through pipes. A Driver keeps one child alive:
 * the constructor starts it with standard error going to a log file, send() writes a command and
 * waits for one line back, and finish(), kill() or the destructor ends it. Driver::run() instead
 * feeds a child its whole input and gathers both outputs until they close. A negative m_status
 * means no exit status has been stored yet, and the methods that wait or signal check it first.
 */
#include "driver.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// An exit with code 3 gives 3 and a death by SIGKILL (9) gives 137, so a signal can't pass for a
// small exit code.
int decode_status(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// fork + exec with the child in its own process group, so that killing the group also ends
// whatever it started (xvfb-run's server). in/out/err are the child's descriptors 0, 1, 2.
int spawn(const std::vector<std::string>& argv, int in, int out, int err,
          const std::vector<std::string>& env = {}) {
    // These pointers borrow the strings of argv, which must outlive the exec; execvp needs the
    // null entry at the end.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("driver: fork failed: ") + std::strerror(errno));
    // Child and parent both set the process group, so it exists whichever of them runs first, and
    // a kill of the group soon after the start finds it.
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // An ignored signal stays ignored across exec, and the callers ignore SIGPIPE in the test
        // process, so the child gets the default back.
        std::signal(SIGPIPE, SIG_DFL);
        // putenv runs after the fork, so the settings reach the child and leave the test's own
        // environment alone.
        for (const auto& setting : env)
            ::putenv(const_cast<char*>(setting.c_str()));
        ::execvp(args[0], args.data());
        // Reached only when execvp fails. The message goes to descriptor 2, the child's error
        // output, and _exit skips the exit handlers and stdio buffers copied from the test
        // process.
        const std::string msg = "driver: cannot run " + argv[0] + ": " + std::strerror(errno) + "\n";
        [[maybe_unused]] auto n = ::write(2, msg.data(), msg.size());
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    return pid;
}

// Close-on-exec keeps the pipe ends out of the child except for the dup2 copies, which lose the
// flag. Otherwise the child would inherit the write end of its own input and never see it end.
void make_pipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("driver: pipe failed: ") + std::strerror(errno));
}

// Waits up to `timeout` for the child; its decoded status, or nullopt while it still runs.
std::optional<int> wait_for(int pid, std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (true) {
        // The child is asked before the clock is read, so a timeout of 0 still makes one check;
        // running() relies on that.
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return decode_status(status);
        if (r < 0)
            return -1;
        if (Clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The negative pid addresses the whole group. The blocking waitpid then reaps the child, and one
// that had already exited still yields its own status.
int kill_and_reap(int pid) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return decode_status(status);
}

} // namespace

std::filesystem::path Driver::make_temp_folder() {
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "e2e-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error(std::string("driver: mkdtemp failed: ") + std::strerror(errno));
    return pattern;
}

Driver::Driver(Config config)
    : m_folder(make_temp_folder()) {
    start(config);
}

Driver::Driver(Config config, const std::filesystem::path& reuse_folder)
    : m_folder(reuse_folder) {
    start(config);
}

void Driver::start(const Config& config) {
    std::signal(SIGPIPE, SIG_IGN); // a dead child must fail a write, not kill the test
    m_timeout = config.reply_timeout;
    std::filesystem::create_directories(data_dir());
    std::filesystem::create_directories(cache_dir());
    // The order is wrapper, binary, the two folder options, then the caller's arguments, as in
    // "xvfb-run -a app --data-dir D --cache-dir C --headless".
    std::vector<std::string> argv = config.wrapper;
    argv.push_back(config.binary.string());
    argv.insert(argv.end(), {"--data-dir", data_dir().string(), "--cache-dir", cache_dir().string()});
    argv.insert(argv.end(), config.args.begin(), config.args.end());

    int in[2], out[2];
    make_pipe(in);
    make_pipe(out);
    // Appending keeps the log of an earlier run when the folder is reused.
    const int err =
        ::open((m_folder / "stderr.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // The parent closes its copies of the child's ends right after this; with out[1] still open
    // here, reading would never report the end of the output.
    m_pid = spawn(argv, in[0], out[1], err, config.env);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err);
    m_in = in[1];
    m_out = out[0];
}

Driver::~Driver() {
    if (m_in >= 0)
        ::close(m_in);
    // Closing the input above lets the child end by itself; it gets 3 seconds before the group is
    // killed.
    if (m_pid > 0 && m_status < 0) {
        if (!wait_for(m_pid, std::chrono::milliseconds(3000)))
            kill_and_reap(m_pid);
    }
    if (m_out >= 0)
        ::close(m_out);
    if (!m_keep && !std::getenv("E2E_KEEP")) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

std::string Driver::log() const {
    std::ifstream in(m_folder / "stderr.log", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Driver::fail(const std::string& what) const {
    std::string tail = log();
    if (tail.size() > 4000)
        tail = "..." + tail.substr(tail.size() - 4000);
    throw std::runtime_error(what + "\n--- log of the app ---\n" + tail);
}

bool Driver::read_line(std::string& line, std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (true) {
        // The buffer is searched before polling because one read can bring several lines: from
        // "a\nb\n" this call takes "a" and the next finds "b" waiting. An unfinished line also
        // stays buffered for a later call.
        if (const auto nl = m_buffer.find('\n'); nl != std::string::npos) {
            line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{m_out, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        char chunk[65536];
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

bool Driver::reply_within(const std::string& line, std::chrono::milliseconds timeout, std::string& reply) {
    const std::string text = line + "\n";
    if (::write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        fail("driver: cannot send '" + line + "': the app does not read its input");
    return read_line(reply, timeout);
}

nlohmann::json Driver::send(const std::string& command) {
    std::string reply;
    if (!reply_within(command, m_timeout, reply))
        fail("driver: no reply to '" + command + "'" + (running() ? " in time" : ": the app has ended"));
    // With exceptions turned off, bad JSON comes back as a discarded value, so the error can carry
    // the command and the log.
    auto parsed = nlohmann::json::parse(reply, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        fail("driver: the reply to '" + command + "' is not a JSON object: " + reply);
    return parsed;
}

bool Driver::running() {
    if (m_status >= 0)
        return false;
    if (auto status = wait_for(m_pid, std::chrono::milliseconds(0))) {
        // waitpid reports an exit just once, so the status is stored for finish() and the
        // destructor.
        m_status = *status;
        return false;
    }
    return true;
}

void Driver::kill() {
    // A reaped pid may belong to another process, hence no signal once a status is stored.
    if (m_status < 0)
        m_status = kill_and_reap(m_pid);
}

void Driver::send_signal(int signal_number) {
    if (m_status < 0)
        ::kill(m_pid, signal_number);
}

int Driver::finish(std::chrono::milliseconds timeout) {
    if (m_in >= 0) {
        ::close(m_in);
        // Marks the input as closed so that the destructor doesn't close a descriptor number that
        // may be in use again.
        m_in = -1;
    }
    if (m_status >= 0)
        return m_status;
    if (auto status = wait_for(m_pid, timeout))
        m_status = *status;
    else
        m_status = kill_and_reap(m_pid);
    return m_status;
}

RunResult Driver::run(const std::filesystem::path& binary, const std::vector<std::string>& args,
                      const std::string& input, std::chrono::milliseconds timeout) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> argv{binary.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    int in[2], out[2], err[2];
    make_pipe(in);
    make_pipe(out);
    make_pipe(err);
    const int pid = spawn(argv, in[0], out[1], err[1]);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);

    RunResult result;
    std::size_t written = 0;
    int to_child = in[1];
    // With nothing to feed, the child sees the end of its input at once.
    if (input.empty()) {
        ::close(to_child);
        to_child = -1;
    }
    const auto until = Clock::now() + timeout;
    bool out_open = true, err_open = true, timed_out = false;
    // Both outputs are read in one loop, since draining one first could leave the child stuck on a
    // full pipe for the other.
    while (out_open || err_open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        // poll skips negative descriptors, which is how a closed stream drops out.
        pollfd fds[3] = {
            {out_open ? out[0] : -1, POLLIN, 0}, {err_open ? err[0] : -1, POLLIN, 0}, {to_child, POLLOUT, 0}};
        const int r = ::poll(fds, 3, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        char chunk[65536];
        for (int i = 0; i < 2; ++i) {
            // A hang-up also leads to a read: leftover bytes come first, then 0 marks the stream
            // as finished.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n <= 0)
                (i == 0 ? out_open : err_open) = false;
            else
                (i == 0 ? result.out : result.err).append(chunk, static_cast<std::size_t>(n));
        }
        if (to_child >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(to_child, input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // A failed write means the child reads no more; that ends the feeding, not the run.
            if (n <= 0 || written == input.size()) {
                ::close(to_child);
                to_child = -1;
            }
        }
    }
    if (to_child >= 0)
        ::close(to_child);
    ::close(out[0]);
    ::close(err[0]);
    if (timed_out) {
        kill_and_reap(pid);
        throw std::runtime_error("driver: " + binary.string() + " did not end in time\n--- its log ---\n" +
                                 result.err);
    }
    // Closed outputs don't prove that the child has exited, so it gets up to 10 seconds more.
    auto status = wait_for(pid, std::chrono::milliseconds(10'000));
    result.exit_status = status ? *status : kill_and_reap(pid);
    return result;
}

bool png_size(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h))
        return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores sizes with the high byte first: 00 00 02 D0 is 2 * 256 + 208 = 720.
    auto be32 = [](const unsigned char* p) { return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; };
    width = be32(h + 16);
    height = be32(h + 20);
    return true;
}

namespace {
const nlohmann::json* find_in(const nlohmann::json& objects, const std::string& path) {
    if (!objects.is_array())
        return nullptr;
    for (const auto& o : objects) {
        // An object is tested before its children, so a parent wins over a descendant with an
        // equal path.
        if (o.value("path", std::string()) == path)
            return &o;
        if (const auto children = o.find("children"); children != o.end())
            if (const auto* hit = find_in(*children, path))
                return hit;
    }
    return nullptr;
}
} // namespace

const nlohmann::json* find_in_dump(const nlohmann::json& dump, const std::string& path) {
    if (!dump.contains("objects"))
        return nullptr;
    // The result points into dump and is valid only while that dump lives unchanged.
    return find_in(dump["objects"], path);
}

} // namespace e2e
