#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis::test {

// A real model over scratch folders, with recording system calls, a manual scheduler and a
// background queue that runs only when the test settles it. The install root is the scratch
// home's Applications folder; "/Applications" counts as not writable. Main thread.
class ScratchModel {
public:
    struct Options {
        // The owner's Info entries (product name, support address, site).
        platform::PropertyList::Dictionary owner;
        // The shipped catalog the model falls back to.
        PorvalisModel::Bundled catalog;
        // Adjusts the setup and the system calls before the model is made from them.
        std::function<void(ScratchModel&)> prepare;
    };

    explicit ScratchModel(Options options);
    // The model goes first, on the window's thread as in the application; then the folders, which
    // the test's trap (support::PlaceTrap) no longer watches.
    ~ScratchModel();
    ScratchModel(const ScratchModel&) = delete;
    ScratchModel& operator=(const ScratchModel&) = delete;

    // Runs the background work and the main-thread work it leads to until neither has any left.
    void settle();
    // A sample app of `id` sealed by the maker's team, as `<last part of id>.app` in the install
    // root's folder `folder` (the root itself when empty); no rescan.
    std::filesystem::path addSealedCopy(const std::string& id, const std::string& version,
                                        const std::string& build, const std::filesystem::path& folder = {});
    // A copy of `id` at 2.0 (build 7) in the install root and another at 1.4 (build 5) in the root's
    // folder `folder`, found by a rescan; the other copy's path.
    std::filesystem::path addOtherCopy(const std::string& id, const std::filesystem::path& folder);

    support::ScratchHome folders;
    std::shared_ptr<kestrin::ui::AppContext> context;
    RecordingSystemCalls system;
    std::shared_ptr<kestrin::ui::ManualScheduler> scheduler =
        std::make_shared<kestrin::ui::ManualScheduler>();
    platform::SerialQueue background;
    PorvalisModel::Setup setup;
    std::unique_ptr<PorvalisModel> model;
};

}  // namespace porvalis::test
