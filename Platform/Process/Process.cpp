#include "Platform/Process/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

#include "Platform/Files/FileDescriptor.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Our ends of the child's pipes: non-blocking, so one poll loop serves all of them.
std::pair<FileDescriptor, FileDescriptor> outputPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) fail(errno, "create a pipe");
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return {FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

// A socket pair rather than a pipe: send() with MSG_NOSIGNAL reports a child that stopped
// reading as EPIPE instead of raising SIGPIPE in this process.
std::pair<FileDescriptor, FileDescriptor> inputSocket() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) fail(errno, "create a socket pair");
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return {FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

class Attributes {
public:
    Attributes() { ::posix_spawnattr_init(&attributes_); }
    ~Attributes() { ::posix_spawnattr_destroy(&attributes_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// Until reaped, the child (even as a zombie) keeps its pid and process group from being reused,
// so signalling both is safe. Leaving run() any other way kills and reaps it.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (reaped_) return;
        signal(SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // The child leads its own process group, so helpers it started get the signal too.
    void signal(int number) const {
        ::kill(pid_, number);
        ::kill(-pid_, number);
    }

    // True also when the child can no longer be waited for (someone else reaped it), so that
    // run() stops waiting and reap() reports the error.
    bool hasExited() const {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
            return errno != EINTR;
        return info.si_pid == pid_;
    }

    siginfo_t reap() {
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED) != 0) {
            if (errno == EINTR) continue;
            // The pid may already belong to another process: never signal it again.
            reaped_ = true;
            fail(errno, "wait for child process");
        }
        reaped_ = true;
        return info;
    }

private:
    pid_t pid_;
    bool reaped_ = false;
};

// Reads what is there now; closes the descriptor at end of file.
void drain(FileDescriptor& fd, std::string& into) {
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n > 0) {
            into.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) fd.reset();
            return;
        }
    }
}

// Writes what the child takes now; closes the descriptor when all is sent or the child has
// closed its end, so the child sees end of input.
void feed(FileDescriptor& fd, const std::string& input, std::size_t& written) {
    while (written < input.size()) {
        const ssize_t n =
            ::send(fd.get(), input.data() + written, input.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            written += static_cast<std::size_t>(n);
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        } else {
            break;
        }
    }
    fd.reset();
}

// Milliseconds until the earliest deadline, -1 for none. Without a pidfd the child's exit can
// only be noticed by asking now and then.
int pollTimeout(std::initializer_list<std::optional<Clock::time_point>> deadlines, bool canWaitForExit) {
    std::optional<Clock::duration> wait;
    if (!canWaitForExit) wait = std::chrono::milliseconds(20);
    const auto now = Clock::now();
    for (const auto& deadline : deadlines) {
        if (deadline) wait = std::min(wait.value_or(Clock::duration::max()), *deadline - now);
    }
    if (!wait) return -1;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
}

}  // namespace

Process::Result Process::run(std::stop_token stop) const {
    Result result;
    FileDescriptor inChild;
    if (inputFrom) inChild = std::move(*inputFrom);
    if (stop.stop_requested()) {
        result.interruption = Interruption::cancelled;
        return result;
    }

    auto [outRead, outWrite] = outputPipe();
    auto [errRead, errWrite] = outputPipe();
    FileDescriptor inParent;
    if (input && !inputFrom) std::tie(inParent, inChild) = inputSocket();

    FileActions actions;
    if (inChild.valid()) {
        ::posix_spawn_file_actions_adddup2(actions.get(), inChild.get(), STDIN_FILENO);
    } else {
        ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ::posix_spawn_file_actions_adddup2(actions.get(), outWrite.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(actions.get(), errWrite.get(), STDERR_FILENO);
    if (workingDirectory) ::posix_spawn_file_actions_addchdir_np(actions.get(), workingDirectory->c_str());
    // Descriptors this process opened without O_CLOEXEC stay out of the child.
    ::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);

    Attributes attributes;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setflags(attributes.get(),
                               POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ::posix_spawnattr_setpgroup(attributes.get(), 0);
    ::posix_spawnattr_setsigmask(attributes.get(), &none);
    ::posix_spawnattr_setsigdefault(attributes.get(), &all);

    const std::string program = executable.string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    std::vector<char*> envp;
    if (environment) {
        for (const auto& [name, value] : *environment) variables.push_back(name + "=" + value);
        for (auto& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
    }

    pid_t pid = 0;
    if (const int error = ::posix_spawnp(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(),
                                         environment ? envp.data() : environ);
        error != 0) {
        std::string what = "start " + program;
        if (workingDirectory) what += " in " + workingDirectory->string();
        fail(error, what);
    }
    Child child(pid);
    outWrite.reset();
    errWrite.reset();
    inChild.reset();

    const FileDescriptor exitFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    const FileDescriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.valid()) fail(errno, "create an event descriptor");
    std::stop_callback onStop(stop, [&wake] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake.get(), &one, sizeof one);
    });

    const auto startedAt = Clock::now();
    std::optional<Clock::time_point> limitAt;
    if (timeLimit) limitAt = startedAt + *timeLimit;
    std::optional<Clock::time_point> killAt;
    std::optional<Clock::time_point> abandonAt;
    bool exited = false;
    std::size_t written = 0;

    const auto interrupt = [&](Interruption why) {
        if (result.interruption != Interruption::none) return;
        result.interruption = why;
        child.signal(SIGTERM);
        killAt = Clock::now() + terminationGrace;
    };

    while (outRead.valid() || errRead.valid() || !exited) {
        std::array<pollfd, 5> fds{};
        nfds_t count = 0;
        // Closed descriptors are -1, which poll skips.
        const auto watch = [&](int fd, short events) {
            fds[count] = {fd, events, 0};
            return count++;
        };
        const nfds_t outIndex = watch(outRead.get(), POLLIN);
        const nfds_t errIndex = watch(errRead.get(), POLLIN);
        const nfds_t inIndex = watch(inParent.get(), POLLOUT);
        const nfds_t wakeIndex = watch(wake.get(), POLLIN);
        watch(exited ? -1 : exitFd.get(), POLLIN);

        // Only deadlines not yet acted on; one that has passed would make poll spin.
        const int timeout =
            pollTimeout({result.interruption == Interruption::none ? limitAt : std::nullopt,
                         abandonAt ? std::nullopt : killAt, exited ? abandonAt : std::nullopt},
                        exited || exitFd.valid());
        if (::poll(fds.data(), count, timeout) < 0 && errno != EINTR) fail(errno, "poll child process pipes");

        if (fds[wakeIndex].revents != 0) {
            std::uint64_t requests = 0;
            [[maybe_unused]] const ssize_t n = ::read(wake.get(), &requests, sizeof requests);
        }
        if (fds[outIndex].revents != 0) drain(outRead, result.output);
        if (fds[errIndex].revents != 0) drain(errRead, result.errorOutput);
        if (fds[inIndex].revents != 0) feed(inParent, *input, written);
        if (!exited) exited = child.hasExited();

        if (stop.stop_requested()) interrupt(Interruption::cancelled);
        const auto now = Clock::now();
        if (limitAt && now >= *limitAt) interrupt(Interruption::timedOut);
        if (killAt && now >= *killAt && !abandonAt) {
            child.signal(SIGKILL);
            abandonAt = now + terminationGrace;
        }
        // A helper that left the child's process group may hold the pipes open for ever.
        if (abandonAt && now >= *abandonAt && exited) break;
    }

    const siginfo_t info = child.reap();
    if (info.si_code == CLD_EXITED) {
        result.exitCode = info.si_status;
    } else {
        result.signal = info.si_status;
    }
    return result;
}

}  // namespace platform
