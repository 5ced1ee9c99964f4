#pragma once
#include <filesystem>

namespace platform {

// The per-user folders of the XDG base directory rules, standing in for the system's
// Application Support, Caches, preferences and temporary folders. A variable that is unset,
// empty or relative is ignored, as the rules require, and the documented default is used.
// Throws std::system_error when no home folder can be found.

std::filesystem::path homeFolder();       // $HOME, else the password database entry
std::filesystem::path xdgConfigHome();    // $XDG_CONFIG_HOME, else ~/.config
std::filesystem::path xdgDataHome();      // $XDG_DATA_HOME, else ~/.local/share
std::filesystem::path xdgCacheHome();     // $XDG_CACHE_HOME, else ~/.cache
std::filesystem::path temporaryFolder();  // $TMPDIR, else /tmp

}  // namespace platform
