/*
 * Works out one app's folders by trying three layouts in turn. The scripted and test layouts share
 * one shape under a single root; the normal one uses the XDG data folder and leaves the defaults
 * suite absent.
 */
#include "KestrinKit/Storage/StoreFolders.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "BuildSettings.h"
#include "Platform/Files/XdgFolders.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// None when the flag is missing or last. A relative folder is resolved against the current
// directory at this moment.
std::optional<fs::path> stateFolder(const std::vector<std::string>& arguments) {
    const auto it = std::find(arguments.begin(), arguments.end(), "--state-dir");
    if (it == arguments.end() || std::next(it) == arguments.end()) return std::nullopt;
    return fs::absolute(*std::next(it));
}

StoreFolders underRoot(const fs::path& root, std::string_view name) {
    // Root "/tmp/s" and name "Notes" give "/tmp/s/Notes", "/tmp/s/shared" and "/tmp/s/defaults".
    return StoreFolders(root / name, root / "shared", (root / "defaults").string());
}

}  // namespace

const std::string StoreFolders::appGroup = std::string(build::teamIdentifier) + "." + build::familyIdentifier;

StoreFolders::StoreFolders(fs::path app, std::optional<fs::path> shared,
                           std::optional<std::string> defaultsSuite)
    : app(std::move(app)), shared(std::move(shared)), defaultsSuite(std::move(defaultsSuite)) {}

StoreFolders::StoreFolders(std::string_view name, const std::vector<std::string>& arguments, bool scripted,
                           bool testing) {
    if (scripted) {
        // A scripted run that names no folder falls through to the layouts below.
        if (auto state = stateFolder(arguments)) {
            *this = underRoot(*state, name);
            return;
        }
    }
    if (testing) {
        const auto root = platform::xdgCacheHome() / "Kestrin" / ("state-apptest-" + std::string(name));
        std::error_code ignored;
        fs::remove_all(root, ignored);
        *this = underRoot(root, name);
        return;
    }
    const auto data = platform::xdgDataHome();
    app = data / name;
    shared = data / appGroup;
}

}  // namespace kestrin
