/*
 * Judges whether a folder can take installed apps and picks the install root by that judgement.
 * Both helpers turn to the parent when the folder is missing, and judge combines them into one
 * verdict. The Within variants wrap that verdict in a PlaceReader read, and choose takes the
 * resulting yes or no as a function.
 */
#include "PorvalisCore/Installed/InstallRoot.h"

#include <unistd.h>

#include <system_error>

#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Workspace/ReadKind.h"

namespace porvalis {
namespace {

bool isWritable(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (std::filesystem::exists(status)) {
        // A file standing where the folder should be is refused, even a writable one.
        return std::filesystem::is_directory(status) && ::access(folder.c_str(), W_OK) == 0;
    }
    // Only one level up: the folder itself would be created there.
    return ::access(folder.parent_path().c_str(), W_OK) == 0;
}

bool othersCanChange(const std::filesystem::path& folder) {
    std::error_code error;
    // The link itself is looked at, so one with a missing target still counts as present.
    const bool missing = !std::filesystem::exists(std::filesystem::symlink_status(folder, error));
    return platform::othersCanChange(missing ? folder.parent_path() : folder, platform::Horizon::now)
        .has_value();
}

}  // namespace

const std::filesystem::path& InstallRoot::system() {
    static const std::filesystem::path folder("/Applications");
    return folder;
}

std::filesystem::path InstallRoot::user() {
    return platform::homeFolder() / "Applications";
}

InstallRoot::Verdict InstallRoot::judge(const std::filesystem::path& folder) {
    // Writability comes first, so a folder that fails both tests is reported as notWritable.
    if (!isWritable(folder)) return Verdict::notWritable;
    if (othersCanChange(folder)) return Verdict::othersCanChange;
    return Verdict::takesApps;
}

std::function<std::optional<InstallRoot::Verdict>(const std::filesystem::path&)> InstallRoot::judgeWithin(
    platform::PlaceReader reader, std::function<Verdict(const std::filesystem::path&)> judge) {
    return [reader = std::move(reader), judge = std::move(judge)](const std::filesystem::path& folder) {
        // The closure holds its own copies of judge and folder, so it does not depend on the
        // caller's path staying alive.
        return reader.read<Verdict>(platform::ReadKind::rootVerdict, folder,
                                    [judge, folder] { return judge(folder); });
    };
}

bool InstallRoot::takesApps(const std::filesystem::path& folder) {
    return judge(folder) == Verdict::takesApps;
}

std::function<bool(const std::filesystem::path&)> InstallRoot::takesAppsWithin(
    platform::PlaceReader reader, std::function<Verdict(const std::filesystem::path&)> judge) {
    return [judged = judgeWithin(std::move(reader), std::move(judge))](const std::filesystem::path& folder) {
        // An empty result compares unequal to any verdict, so no answer means false.
        return judged(folder) == Verdict::takesApps;
    };
}

std::filesystem::path InstallRoot::choose(
    const std::optional<std::filesystem::path>& override, const std::filesystem::path& system,
    const std::filesystem::path& user, const std::function<bool(const std::filesystem::path&)>& takesApps) {
    // Neither the override nor the user's folder is tested here; only the system folder is.
    if (override) return *override;
    return takesApps(system) ? system : user;
}

}  // namespace porvalis
