#include "Porvalis/tests/support/ScratchModel.h"

#include <QGuiApplication>

#include "KestrinUI/Services/OpenNotices.h"
#include "tests/support/PlaceTrap.h"

namespace porvalis::test {

ScratchModel::ScratchModel(Options options)
    : context(kestrin::ui::AppContext::make(
          hubBundleId, kestrin::AccentPair::orvey(), kestrin::OwnerConfig(std::move(options.owner)),
          {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true)),
      setup(PorvalisModel::Setup::make(
          context->config(), context->folders().app, InstallRoot::system(), InstallRoot::user(),
          [](const fs::path& folder) { return folder != InstallRoot::system(); })) {
    signing();  // trusted before the model reads the anchors
    // What nothing opened is told in the window asked in, as the live calls tell it.
    system.tellWindow = [](const QString& target) { return kestrin::ui::OpenNotices::tellWindow(target); };
    system.setBoard(QGuiApplication::clipboard());
    // The model is made on the window's thread, as in the application; the test's own setup is not.
    support::PlaceTrap::watch(support::PlaceTrap::userPlaces(folders));
    if (options.prepare) {
        const support::PlaceTrap::Excused excused;
        options.prepare(*this);
    }
    model = std::make_unique<PorvalisModel>(context, setup, std::make_shared<NoUpdates>(), system.calls(),
                                            PorvalisModel::Runtime{scheduler,
                                                                   background.executor(),
                                                                   [](const auto&) {},
                                                                   [](const auto&) {},
                                                                   {},
                                                                   [] { return std::optional(false); },
                                                                   {},
                                                                   {},
                                                                   {}},
                                            std::move(options.catalog));
}

ScratchModel::~ScratchModel() {
    model.reset();
    support::PlaceTrap::watch({});
}

void ScratchModel::settle() {
    // The background queue stands for the hub's workers, which run here only because the test runs
    // them; the main-thread work they lead to is the window's.
    const auto drain = [this] {
        const support::PlaceTrap::Excused excused;
        return background.drain();
    };
    while (drain() + scheduler->runPosted() > 0) {
    }
}

fs::path ScratchModel::addSealedCopy(const std::string& id, const std::string& version,
                                     const std::string& build, const fs::path& folder) {
    const support::PlaceTrap::Excused excused;
    const auto app = setup.root / folder / (id.substr(id.rfind('.') + 1) + ".app");
    support::writeSampleApp(app, id, version, build);
    platform::sealBundle(app, id, {}, signing().developerID());
    return app;
}

fs::path ScratchModel::addOtherCopy(const std::string& id, const fs::path& folder) {
    addSealedCopy(id, "2.0", "7");
    const auto other = addSealedCopy(id, "1.4", "5", folder);
    model->rescan();
    settle();
    return other;
}

}  // namespace porvalis::test
