#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

// A child process to run to its end, standing in for the system's Process: started with
// posix_spawn from an argument vector (no shell ever reads the arguments), its standard output
// and error read together so neither pipe can fill up and stall it.
struct Process {
    enum class Interruption { none, cancelled, timedOut };

    struct Result {
        std::optional<int> exitCode;  // set when the child exited
        std::optional<int> signal;    // set when a signal ended it
        Interruption interruption = Interruption::none;
        std::string output;
        std::string errorOutput;

        bool succeeded() const { return interruption == Interruption::none && exitCode == 0; }
    };

    explicit Process(std::filesystem::path executable, std::vector<std::string> arguments = {})
        : executable(std::move(executable)), arguments(std::move(arguments)) {}

    // A path, or a bare name looked up in PATH.
    std::filesystem::path executable;
    std::vector<std::string> arguments;  // without the program name, which is `executable`
    std::optional<std::map<std::string, std::string>> environment;  // none: this process's
    std::optional<std::filesystem::path> workingDirectory;
    std::optional<std::string> input;  // none: standard input reads nothing
    // Instead of `input`: the child's end of a socket the caller writes into while the child runs,
    // as its standard input. run() takes it and closes it here once the child has started (or
    // could not start), so that the child holds the only copy: once the child ends, the caller's
    // sends fail (EPIPE) rather than fill the socket for good.
    std::shared_ptr<FileDescriptor> inputFrom;
    std::optional<std::chrono::milliseconds> timeLimit;
    // How long a child may take to end after SIGTERM before it gets SIGKILL.
    std::chrono::milliseconds terminationGrace{2000};

    // Runs the child and waits for it. A stop request or the time limit ends it with SIGTERM,
    // then SIGKILL after the grace, sent to the child and to the process group it leads; the
    // result then says so. A stop requested before the start runs nothing. The child is always
    // reaped. Throws std::system_error when it cannot be started (as ENOENT for a missing
    // executable).
    Result run(std::stop_token stop = {}) const;
};

}  // namespace platform
