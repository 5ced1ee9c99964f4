/*
 * Narrows an app's copies to the spare ones that may be offered for removal. The recorded fields
 * and the path's text are checked first, and the costly look into the bundle comes last, through a
 * reader that bounds the wait.
 */
#include "PorvalisCore/Installed/OtherCopies.h"

#include <utility>

#include "Platform/Workspace/ReadKind.h"
#include "PorvalisCore/Installer/CodeCheck.h"

namespace porvalis {

bool OtherCopies::isEligible(std::string_view path) {
    std::vector<std::string_view> components;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto component = path.substr(0, slash);
        // Leading, doubled and trailing slashes give empty components; were they kept,
        // "/Apps/A.app/" would seem to go on below A.app and be turned down.
        if (!component.empty()) components.push_back(component);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i] == "Library") return false;
        // The last component may be a bundle, being the copy itself: "/Apps/A.app" passes,
        // "/Apps/A.app/Contents/B.app" fails at A.app.
        if (i + 1 < components.size() && components[i].ends_with(".app")) return false;
    }
    return true;
}

std::vector<InstalledCopy> OtherCopies::find(const std::vector<InstalledCopy>& copies,
                                             const std::optional<InstalledCopy>& primary,
                                             const std::function<bool(const std::string&)>& eligible,
                                             const std::function<bool(const std::filesystem::path&)>& ours) {
    if (!primary) return {};
    std::vector<InstalledCopy> others;
    for (const auto& copy : copies) {
        if (copy.url == primary->url || copy.running || !copy.answers) continue;
        if (eligible(copy.url.string()) && ours(copy.url)) others.push_back(copy);
    }
    return others;
}

std::function<bool(const std::filesystem::path&)> OtherCopies::ourTeam(platform::PlaceReader reader) {
    return [reader = std::move(reader)](const std::filesystem::path& copy) {
        // The read holds its own copy of the path, so it does not lean on the caller's reference
        // if it outlasts the wait.
        return reader
            .read<bool>(platform::ReadKind::team, copy, [copy] { return CodeCheck::isOurTeam(copy); })
            .value_or(false);
    };
}

}  // namespace porvalis
