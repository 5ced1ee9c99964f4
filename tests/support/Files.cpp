/*
 * Gives the tests whole-file reads, writes and folder listings, and runs a piece of work in a
 * forked child to see whether it ends. The file helpers keep no state between calls. The child's
 * verdict reaches the parent only as an exit status, which the parent polls for until a deadline
 * and turns into an assertion result.
 */
#include "tests/support/Files.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace support {

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::filesystem::path& file, std::string_view bytes) {
    // A bare file name has an empty parent path, so there is no folder to make.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::set<std::string> listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.insert(item.path().filename().string());
    return names;
}

::testing::AssertionResult endsWithoutWaiting(const std::function<void()>& work) {
    // The child's exit codes.
    enum : int { passed, failed, threw };
    // The child inherits a copy of the output buffers: text still in them at the fork would be
    // printed twice.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork: " << std::strerror(errno);
    if (child == 0) {
        // The child also inherits the test's result so far, so a failure recorded before the fork
        // is not blamed on the work.
        const bool failedBefore = ::testing::Test::HasFailure();
        int code = passed;
        try {
            work();
            if (!failedBefore && ::testing::Test::HasFailure()) code = failed;
        } catch (const std::exception& error) {
            std::cerr << "the work threw: " << error.what() << std::endl;
            code = threw;
        }
        // _exit() flushes nothing, so the child's messages would be lost without this.
        std::cout.flush();
        std::fflush(nullptr);
        // No exit handlers: the test's objects and the sanitizers' checks at exit are the parent's.
        ::_exit(code);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    pid_t ended = 0;
    // WNOHANG answers 0 while the child runs, its pid once it has ended and -1 on an error; the
    // checks below tell these three apart.
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended < 0) return ::testing::AssertionFailure() << "waitpid: " << std::strerror(errno);
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return ::testing::AssertionFailure() << "the work did not end within 20 seconds: it waits";
    }
    if (!WIFEXITED(status))
        return ::testing::AssertionFailure() << "the work ended by signal " << WTERMSIG(status);
    switch (WEXITSTATUS(status)) {
        case passed:
            return ::testing::AssertionSuccess();
        case failed:
            return ::testing::AssertionFailure() << "the work failed its assertions, printed above";
        default:
            return ::testing::AssertionFailure() << "the work threw, as printed above";
    }
}

}  // namespace support
