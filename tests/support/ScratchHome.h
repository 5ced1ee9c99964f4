#pragma once
#include <filesystem>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace support {

// A home and XDG folders (config, data, cache, runtime) of their own, set in the environment while
// the value lives and put back afterwards, so no test reads or writes the user's settings,
// defaults or Applications folder, nor another test's. Like a user's home, no other user can
// change it (it lies under ownFolder()): the Applications folder in it is an install root whose
// copies count without a seal check.
class ScratchHome {
public:
    ScratchHome();

    std::filesystem::path home() const { return root_.path() / "home"; }
    std::filesystem::path config() const { return root_.path() / "config"; }
    std::filesystem::path data() const { return root_.path() / "data"; }
    std::filesystem::path cache() const { return root_.path() / "cache"; }
    std::filesystem::path runtime() const { return root_.path() / "runtime"; }
    // A folder for the test's own files.
    std::filesystem::path work() const { return root_.path() / "work"; }

private:
    TempDir root_{ownFolder()};
    ScopedEnv env_;
};

}  // namespace support
