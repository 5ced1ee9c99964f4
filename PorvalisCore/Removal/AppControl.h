#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace porvalis {

// The running instances of an app that run from one bundle location (compared with links
// resolved); instances of the same app that run from another copy are never touched.
struct AppControl {
    // Whether an instance runs from `bundle` and has not ended.
    static bool isRunning(const std::string& identifier, const std::filesystem::path& bundle);

    // Asks every instance that runs from `bundle` to quit (SIGTERM, which it may handle) and waits
    // up to `timeout` on the steady clock, checking every 0.1 s, for all of them to end. True at
    // once when none runs; a stop request ends the wait early. Answers whether all have ended.
    static bool quit(const std::string& identifier, const std::filesystem::path& bundle,
                     std::chrono::duration<double> timeout, std::stop_token stop = {});

    // How long the application waits for an app it quits, to remove or to update it.
    static constexpr std::chrono::seconds quitTimeout{10};

    // isRunning as a value, for the application's system calls and update sessions.
    static const std::function<bool(const std::string&, const std::filesystem::path&)> running;
};

}  // namespace porvalis
