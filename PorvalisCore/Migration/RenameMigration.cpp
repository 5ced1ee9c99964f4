/*
 * Carries folders and settings from a former identifier to the current one. run() derives the
 * former identifier, merges the two base folders and then the settings, while live() supplies the
 * user's real folders and defaults. In both halves, what the current identifier already has wins,
 * and anything that could not be moved stays where it was.
 */
#include "PorvalisCore/Migration/RenameMigration.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "Platform/Defaults/Defaults.h"
#include "Platform/Files/Rename.h"
#include "Platform/Files/XdgFolders.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

// Looks at the link itself and not its target, so a dangling link still counts as taken and is not
// replaced.
bool somethingAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A failed listing gives none and not a partial list, because mergeFolder() may remove a folder
// only when it is known to be empty.
std::optional<std::vector<fs::path>> namesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename());
    if (error) return std::nullopt;
    return names;
}

template <typename Folder>
fs::path userFolder(Folder folder) {
    try {
        return folder();
    } catch (const std::system_error&) {
        return {};
    }
}

platform::Defaults appDefaults() {
    return platform::Defaults(platform::Defaults::standardFolder());
}

}  // namespace

RenameMigration RenameMigration::live() {
    return {
        userFolder(platform::xdgDataHome),
        userFolder(platform::xdgCacheHome),
        [](const std::string& name) -> std::optional<nlohmann::json> {
            auto domain = appDefaults().domain(name);
            // A domain without a file reads as empty; both mean there is nothing to carry over.
            if (domain.empty()) return std::nullopt;
            return domain;
        },
        [](const nlohmann::json& domain, const std::string& name) { appDefaults().setDomain(name, domain); },
        [](const std::string& name) { appDefaults().removeDomain(name); },
    };
}

std::optional<std::string> RenameMigration::formerID(std::string_view current) {
    if (!current.starts_with(currentPrefix)) return std::nullopt;
    const auto rest = current.substr(currentPrefix.size());
    // The prefix must end at a dot or at the end of the text. Were the prefixes "org.new" and
    // "org.old", "org.new.debug" would give "org.old.debug", while "org.newer" would give none.
    if (!rest.empty() && !rest.starts_with('.')) return std::nullopt;
    return std::string(formerPrefix) + std::string(rest);
}

void RenameMigration::run(const std::string& current) const noexcept {
    const auto former = formerID(current);
    if (!former) return;
    for (const auto* base : {&support, &caches}) {
        // An empty base would turn the joined paths into relative ones, resolved against the
        // working directory.
        if (!base->empty()) mergeFolder(*base / *former, *base / current);
    }
    try {
        const auto formerDomain = readDomain(*former);
        if (!formerDomain || !formerDomain->is_object() || formerDomain->empty()) return;
        auto merged = *formerDomain;
        // Current values replace former ones key by key at the top level: former {a:1, b:2} with
        // current {b:3} gives {a:1, b:3}. Nested objects are replaced whole, not merged.
        if (const auto currentDomain = readDomain(current); currentDomain && currentDomain->is_object())
            merged.update(*currentDomain);
        writeDomain(merged, current);
        // Only once the merged settings are safely written: a failed write must not lose them.
        removeDomain(*former);
    } catch (const std::exception&) {
        // Left as it is; the next start tries again.
    }
}

void RenameMigration::mergeFolder(const fs::path& source, const fs::path& destination) noexcept {
    if (!somethingAt(source)) return;
    // With the destination free, one rename moves everything. If that fails, the items are tried
    // one by one below.
    if (!somethingAt(destination) && platform::renameExclusively(source, destination).isMoved()) return;
    std::error_code ignored;
    fs::create_directories(destination, ignored);
    for (const auto& name : namesIn(source).value_or(std::vector<fs::path>{})) {
        // Only top-level names are compared, so a subfolder present on both sides stays in the
        // source with all its contents.
        if (somethingAt(destination / name)) continue;
        platform::renameExclusively(source / name, destination / name);
    }
    // Listed afresh, since items may have stayed behind. fs::remove() does not delete a folder
    // with contents, so an item that arrives after this listing is kept.
    if (const auto left = namesIn(source); left && left->empty()) fs::remove(source, ignored);
}

}  // namespace porvalis
