#pragma once
#include <filesystem>
#include <functional>
#include <optional>

#include "Platform/Workspace/PlaceReader.h"

namespace porvalis {

// The two folders apps of the box are installed into, and the choice between them.
struct InstallRoot {
    // "/Applications", made once.
    static const std::filesystem::path& system();
    // The home folder's "Applications", computed at each use. Throws std::system_error when the
    // user has no home folder.
    static std::filesystem::path user();

    // What the hub makes of a folder as an install root: the one rule that both the choice of the
    // root and each install job ask.
    enum class Verdict {
        takesApps,
        // Neither a folder this process may write to, nor a missing one whose parent is.
        notWritable,
        // Another user can change it now (platform::othersCanChange, Horizon::now), or where it is
        // missing the folder it would be made in: the hub never installs into such a folder, where
        // others could change the app it puts there before it starts.
        othersCanChange,
    };
    // Looks at the folder and the folders above it, which a mount that hangs holds: call it through
    // judgeWithin.
    static Verdict judge(const std::filesystem::path& folder);
    // `judge` as a read of the folder through `reader`: none for a folder that has not answered in
    // time (a link into a mount that hangs), and at once while it does not answer. One judgement of
    // a folder is under way at a time, however many callers of the value ask, on any thread but the
    // window's.
    static std::function<std::optional<Verdict>(const std::filesystem::path&)> judgeWithin(
        platform::PlaceReader reader,
        std::function<Verdict(const std::filesystem::path&)> judge = &InstallRoot::judge);

    // Whether the hub may install into `folder`: its verdict is takesApps.
    static bool takesApps(const std::filesystem::path& folder);
    // Whether the verdict judgeWithin gives is takesApps: a folder that does not answer in time takes
    // no apps, and holds the caller no longer.
    static std::function<bool(const std::filesystem::path&)> takesAppsWithin(
        platform::PlaceReader reader,
        std::function<Verdict(const std::filesystem::path&)> judge = &InstallRoot::judge);

    // The override when given, else the system folder when `takesApps` says it takes apps, else the
    // user's.
    static std::filesystem::path choose(const std::optional<std::filesystem::path>& override,
                                        const std::filesystem::path& system,
                                        const std::filesystem::path& user,
                                        const std::function<bool(const std::filesystem::path&)>& takesApps);
};

}  // namespace porvalis
