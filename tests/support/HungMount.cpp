/*
 * Starts a separate server process that mounts a folder, and steers it through two pipes, a signal
 * and a log file. The constructor waits for the line "ready" and records a refusal when it does
 * not come; hang() sends SIGUSR1 and waits for "hung"; held() reads the log the server appends to.
 * end() kills and reaps the server, lifts the mount and closes the pipes, and the destructor calls
 * it too.
 */
#include "tests/support/HungMount.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace support {

namespace fs = std::filesystem;

namespace {

// The mounting and the answer to SIGUSR1 take milliseconds; the limit only bounds a failing test.
constexpr auto kAnswerLimit = std::chrono::seconds(20);

// Reads the server's output until a line `wanted`; false at its end or after the limit, with what
// it said in `said`.
bool awaitLine(int output, const std::string& wanted, std::string& said) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    std::string pending;
    while (true) {
        // One read may bring several lines or part of one. With "note\nready\n" in `pending`, the
        // first round moves "note" to `said` and the second returns true; an unfinished line stays
        // until its rest arrives.
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const auto line = pending.substr(0, end);
            if (line == wanted) return true;
            said += line + "\n";
        }
        // The time left is worked out anew each round, so a server that keeps printing other lines
        // cannot stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            said += "(no answer within 20 s)";
            return false;
        }
        pollfd ready{output, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
        char buffer[512];
        const auto count = ::read(output, buffer, sizeof buffer);
        if (count == 0) {
            said += pending;
            return false;
        }
        if (count > 0) pending.append(buffer, static_cast<size_t>(count));
    }
}

// The argument vector of a program to start, pointing into `arguments`.
std::vector<char*> argumentVector(std::vector<std::string>& arguments) {
    // The pointers hold only while `arguments` lives and is not changed; the null pointer marks
    // the vector's end.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs `arguments` and waits for it; its exit status.
int run(std::vector<std::string> arguments) {
    const auto argv = argumentVector(arguments);
    pid_t child = -1;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // This is waitpid's raw status, so on Linux an exit code of 1 reads as 256; -1 above means the
    // program could not be started.
    return status;
}

}  // namespace

HungMount::HungMount() : HungMount(Setup{}) {}

HungMount::HungMount(Setup setup) : path_(folder_.path() / "mount") {
    fs::create_directory(path_);
    int input[2];
    int output[2];
    // Close-on-exec keeps the pipes out of other programs the tests start: a stray copy of the
    // input's writing end would keep the server alive after this program dies. The dup2 actions
    // below give the server its own standard descriptors, without that flag.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    input_ = input[1];
    output_ = output[0];

    // The log lies beside the mount, not in it, so held() can read it while the mount hangs.
    std::vector<std::string> arguments{PORVALIS_HUNG_MOUNT_SERVER, "--end-with-input", "--held-log",
                                       (folder_.path() / "held").string()};
    for (const auto& name : setup.listed) arguments.insert(arguments.end(), {"--list", name});
    if (setup.mirror) arguments.insert(arguments.end(), {"--mirror", setup.mirror->string()});
    arguments.push_back(path_.string());
    const auto argv = argumentVector(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    const int spawned = ::posix_spawn(&server_, argv[0], &actions, nullptr, argv.data(), environ);
    // The server's pipe ends are closed here next: with the output's writing end still open in
    // this process, awaitLine would never see the end of the output when the server dies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    // posix_spawn returns the error number itself, so the message is built from that and not from
    // errno.
    if (spawned != 0) {
        server_ = -1;
        throw std::runtime_error(std::string("cannot start the mount's server: ") + std::strerror(spawned));
    }
    std::string said;
    // A mount that fails is no exception but a refusal, so the test can skip; end() has then
    // already cleared the server and the pipes.
    if (!awaitLine(output_, "ready", said)) {
        end();
        refusal_ = "FUSE cannot be mounted here: " + said;
    }
}

HungMount::~HungMount() {
    end();
}

void HungMount::hang() {
    std::string said;
    // The server sets its flag before it prints "hung", so requests it handles after this line are
    // held. After a refusal or end() there is no server, and this throws.
    if (server_ < 0 || ::kill(server_, SIGUSR1) != 0 || !awaitLine(output_, "hung", said))
        throw std::runtime_error("the mount's server did not stop answering: " + said);
}

std::vector<HungMount::Held> HungMount::held() const {
    std::vector<Held> result;
    std::ifstream log(folder_.path() / "held");
    for (std::string line; std::getline(log, line);) {
        // Splits at the first tab: "lookup\ta/b" gives the request "lookup" and the path "a/b",
        // and "getattr\t" gives an empty path, the root.
        const auto tab = line.find('\t');
        if (tab != std::string::npos) result.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return result;
}

void HungMount::end() {
    // A second call, such as the destructor's after an explicit end(), finds no server and leaves
    // the folder alone.
    if (server_ > 0) {
        // Killing the server closes its device, which aborts the connection.
        ::kill(server_, SIGKILL);
        while (::waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
        }
        server_ = -1;
        // Lazily: a caller still inside the mount must not keep it, nor hold this.
        if (::umount2(path_.c_str(), MNT_DETACH) != 0 && errno == EPERM)
            run({"fusermount3", "-u", "-z", "-q", path_.string()});
    }
    for (int* descriptor : {&input_, &output_}) {
        // The exchange leaves -1 behind, so a descriptor is not closed twice.
        if (*descriptor >= 0) ::close(std::exchange(*descriptor, -1));
    }
}

}  // namespace support
