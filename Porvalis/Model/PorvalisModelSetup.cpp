#include "BuildSettings.h"
#include "KestrinUI/AppContext/AppContext.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installer/Downloader.h"

namespace porvalis {

PorvalisModel::Setup PorvalisModel::Setup::live(const kestrin::ui::AppContext& context) {
    return make(context.config(), context.folders().app, InstallRoot::system(), InstallRoot::user(),
                &InstallRoot::isWritable);
}

PorvalisModel::Setup PorvalisModel::Setup::make(
    const kestrin::OwnerConfig& config, const std::filesystem::path& appFolder,
    const std::filesystem::path& system, const std::filesystem::path& user,
    const std::function<bool(const std::filesystem::path&)>& writable) {
    Setup setup;
    if (const auto text = config.string("KSCatalogURL")) setup.catalogURL = platform::Url::parse(*text);
    setup.root = InstallRoot::choose(std::nullopt, system, user, writable);
    setup.scanFolders = {system, user};
    setup.lastGood = appFolder / "catalog.json";
    setup.supportEmail = config.supportEmail().value_or(build::supportEmail);
    setup.download = &Downloader::fetch;
    return setup;
}

}  // namespace porvalis
