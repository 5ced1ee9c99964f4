#include "BuildSettings.h"

#include <algorithm>
#include <future>

#include "KestrinUI/Core/AppContext.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installer/Downloader.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

// Whether `url`, links resolved, lies inside one of `folders`, links resolved.
bool isWithin(const fs::path& url, const std::vector<fs::path>& folders) {
    const auto path = platform::resolvedPath(url).string();
    return std::any_of(folders.begin(), folders.end(), [&](const fs::path& folder) {
        auto prefix = platform::resolvedPath(folder).string();
        if (!prefix.ends_with('/')) prefix += '/';
        return path.starts_with(prefix);
    });
}

}  // namespace

PorvalisModel::Setup PorvalisModel::Setup::live(const kestrin::ui::AppContext& context) {
    // The window's thread never reads a place: the system folder is judged on a thread of its own,
    // which the start waits for, the reader's bound at most, only when no folder of its own is set.
    return make(context.config(), context.folders().app, InstallRoot::system(), InstallRoot::user(),
                [](const fs::path& folder) {
                    return std::async(
                               std::launch::async,
                               [folder] {
                                   return InstallRoot::takesAppsWithin(platform::PlaceReader::live())(folder);
                               })
                        .get();
                });
}

PorvalisModel::Setup PorvalisModel::Setup::make(
    const kestrin::OwnerConfig& config, const std::filesystem::path& appFolder,
    const std::filesystem::path& system, const std::filesystem::path& user,
    const std::function<bool(const std::filesystem::path&)>& writable) {
    Setup setup;
    if (const auto text = config.string("KSCatalogURL")) setup.catalogURL = platform::Url::parse(*text);
    setup.scanFolders = {system, user};
    // Only the demo's copy of the hub names a folder of its own: it then installs into and scans
    // that folder alone, whoever runs it, and leaves the machine's install roots untouched. Its
    // look-up counts only what lies in the folder that holds the root, its scratch home, so a
    // second copy in that home's Downloads or Desktop is found and nothing of the machine's.
    if (const auto text = config.string("KSInstallRoot"); text && fs::path(*text).is_absolute()) {
        auto root = fs::path(*text).lexically_normal();
        if (!root.has_filename()) root = root.parent_path();
        setup.root = root;
        setup.scanFolders = {root};
        setup.lookupWithin = std::vector<fs::path>{root.parent_path()};
    } else {
        setup.root = InstallRoot::choose(std::nullopt, system, user, writable);
    }
    setup.lastGood = appFolder / "catalog.json";
    setup.refusedFile = appFolder / "refused-copies.json";
    setup.sealedFile = appFolder / "sealed-copies.json";
    setup.supportEmail = config.supportEmail().value_or(build::supportEmail);
    setup.download = &Downloader::fetch;
    setup.helpers = platform::Bundle::main().path() / "Contents" / "Helpers";
    return setup;
}

InstalledScan PorvalisModel::Setup::scan(OpenOnly::Lookup lookup, decltype(InstalledScan::running) running,
                                         std::shared_ptr<SealedCopies> seals,
                                         std::function<void(const fs::path& bundle)> heldForWriting) const {
    if (lookupWithin) {
        lookup = [lookup = std::move(lookup), within = *lookupWithin](const std::string& id) {
            auto urls = lookup(id);
            std::erase_if(urls, [&](const fs::path& url) { return !isWithin(url, within); });
            return urls;
        };
    }
    return {scanRoots(), std::move(lookup), std::move(running),
            [seals = std::move(seals), heldForWriting = std::move(heldForWriting)](
                const fs::path& bundle, const std::string& id) -> std::optional<bool> {
                // Hashing reads every file of the bundle, which a mount that hangs holds: one wait,
                // shared by the scans that meet it while it still hangs.
                const auto seal = SealedCopies::holdsWithin(seals, platform::PlaceReader::live(), bundle, id);
                if (!seal) return std::nullopt;
                if (*seal == SealedCopies::Seal::heldForWriting && heldForWriting) heldForWriting(bundle);
                return *seal == SealedCopies::Seal::holds;
            }};
}

std::vector<fs::path> PorvalisModel::Setup::scanRoots() const {
    return onlyRoot ? std::vector<fs::path>{root} : scanFolders;
}

}  // namespace porvalis
