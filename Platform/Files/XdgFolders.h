#pragma once
#include <filesystem>
#include <vector>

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

// The system's data folders, most important first: the absolute folders of $XDG_DATA_DIRS, else,
// when it is unset or empty, /usr/local/share and /usr/share.
std::vector<std::filesystem::path> xdgDataDirs();

// The user's folders of the XDG user-dirs rules, as `xdg-user-dir DOWNLOAD` and `DESKTOP` tell
// them: the value in $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/…" or an absolute path, in double
// quotes, backslash escaping the next character), else ~/Downloads and ~/Desktop. A folder the
// user switched off by pointing it at the home folder is the home folder.
std::filesystem::path xdgDownloadDir();
std::filesystem::path xdgDesktopDir();

}  // namespace platform
