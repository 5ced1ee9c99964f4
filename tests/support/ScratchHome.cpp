#include "tests/support/ScratchHome.h"

#include <stdlib.h>

#include <filesystem>

namespace support {

ScratchHome::ScratchHome() {
    namespace fs = std::filesystem;
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "config"},
                   {"XDG_DATA_HOME", "data"},
                   {"XDG_CACHE_HOME", "cache"},
                   {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& entry : folders) {
        fs::create_directories(root_.path() / entry.folder);
        ::setenv(entry.variable, (root_.path() / entry.folder).c_str(), 1);
    }
    fs::permissions(root_.path() / "runtime", fs::perms::owner_all);
}

}  // namespace support
