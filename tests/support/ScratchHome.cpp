/*
 * Points the home and XDG variables into a temporary root, then creates the folders they name.
 */
#include "tests/support/ScratchHome.h"

namespace support {

// The path methods read root_, which is declared before env_ and so already exists here.
ScratchHome::ScratchHome()
    : env_({{"HOME", home().string()},
            {"XDG_CONFIG_HOME", config().string()},
            {"XDG_DATA_HOME", data().string()},
            {"XDG_CACHE_HOME", cache().string()},
            {"XDG_RUNTIME_DIR", runtime().string()}}) {
    namespace fs = std::filesystem;
    for (const auto& folder : {home(), config(), data(), cache(), runtime(), work()}) {
        fs::create_directories(folder);
    }
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    fs::permissions(runtime(), fs::perms::owner_all);
}

}  // namespace support
