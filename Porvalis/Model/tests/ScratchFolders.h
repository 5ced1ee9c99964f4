#pragma once
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace porvalis::test {

// A home folder and XDG folders of one test's own, set in the environment while the value lives
// and put back afterwards, so tests share no settings, defaults or Applications folder.
class ScratchFolders {
public:
    ScratchFolders() {
        std::filesystem::create_directories(work());
        for (const auto& [variable, folder] : layout) {
            const auto path = dir_.path() / folder;
            std::filesystem::create_directories(path);
            const char* before = ::getenv(variable);
            saved_.push_back({variable, before ? std::optional<std::string>(before) : std::nullopt});
            ::setenv(variable, path.c_str(), 1);
        }
    }
    ~ScratchFolders() {
        for (const auto& [variable, before] : saved_) {
            if (before) {
                ::setenv(variable, before->c_str(), 1);
            } else {
                ::unsetenv(variable);
            }
        }
    }
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;

    std::filesystem::path home() const { return dir_.path() / "home"; }
    std::filesystem::path config() const { return dir_.path() / "config"; }
    std::filesystem::path data() const { return dir_.path() / "data"; }
    // A folder for the test's own files.
    std::filesystem::path work() const { return dir_.path() / "work"; }

private:
    static constexpr std::pair<const char*, const char*> layout[] = {{"HOME", "home"},
                                                                     {"XDG_CONFIG_HOME", "config"},
                                                                     {"XDG_DATA_HOME", "data"},
                                                                     {"XDG_CACHE_HOME", "cache"}};

    support::TempDir dir_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace porvalis::test
