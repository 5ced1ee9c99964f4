#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace porvalis {

// The two folders apps of the box are installed into, and the choice between them.
struct InstallRoot {
    // "/Applications", made once.
    static const std::filesystem::path& system();
    // The home folder's "Applications", computed at each use. Throws std::system_error when the
    // user has no home folder.
    static std::filesystem::path user();

    // Whether an app could be placed into `folder`: it is a folder this process may write to, or
    // it is missing and its parent is one.
    static bool isWritable(const std::filesystem::path& folder);

    // Whether another user can change `folder` now (platform::othersCanChange, Horizon::now), or
    // where it is missing the folder it would be made in: the hub never installs into such a
    // folder, where others could change the app it puts there before it starts.
    static bool othersCanChange(const std::filesystem::path& folder);

    // Whether the hub may install into `folder`: it isWritable and no other user can change it.
    static bool takesApps(const std::filesystem::path& folder);
    // `takes` asked on a thread of its own and waited for up to `wait` (platform::BoundedWait): a
    // folder that does not answer by then (a link into a mount that hangs) takes no apps, and holds
    // the caller, the main thread as the window opens, no longer.
    static std::function<bool(const std::filesystem::path&)> takesAppsWithin(
        std::chrono::steady_clock::duration wait,
        std::function<bool(const std::filesystem::path&)> takes = &InstallRoot::takesApps);

    // The override when given, else the system folder when `takesApps` says it takes apps, else the
    // user's.
    static std::filesystem::path choose(const std::optional<std::filesystem::path>& override,
                                        const std::filesystem::path& system,
                                        const std::filesystem::path& user,
                                        const std::function<bool(const std::filesystem::path&)>& takesApps);
};

}  // namespace porvalis
