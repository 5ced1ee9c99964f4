/*
 * Runs the whole life of an update against a local site: build 1 is installed through the
 * Installer and launched, build 2 is offered in the feed, and SparkleUpdates first probes for it
 * and then installs it. The fixture owns the site, the signing identity, the manual scheduler and
 * the background queue that both halves share. Main-thread work and time move only when the test
 * pumps or advances the scheduler. The order matters: build 1 must be installed and running before
 * build 2 is offered, and the probe must end before the update starts.
 */
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Executors/SerialQueue.h"
#include "Porvalis/Updating/SparkleUpdates.h"
#include "Porvalis/Updating/tests/UpdateSite.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installed/InstalledScan.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Installer/Installer.h"
#include "PorvalisCore/Removal/AppControl.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/TestSigning.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using test::pump;
using test::subsystem;
using test::UpdateSite;

const std::string sealedId = "com.quellmark.kestrin.sealed";

// A sealed, notarized sample app installed from the local site by the engine's Installer, running,
// and updated by its own feed to a sealed build 2 signed with this run's update key.
class AppUpdateEndToEnd : public ::testing::Test {
protected:
    // The signing files go inside the site's temporary directory, so the site must already be
    // constructed here.
    AppUpdateEndToEnd() : signing(site.dir.path() / "signing", std::string(CodeCheck::team)) {
        signing.install();
        Net::session().configure(site.site.settings());
    }
    // Instances are killed in the destructor's body, which runs before the members are destroyed,
    // so the site's directory still exists while app() is used.
    ~AppUpdateEndToEnd() override { test::killInstances(sealedId, app()); }

    fs::path app() const { return site.apps() / "Sealed.app"; }

    // Seals first and notarizes second, because the notary vouches for the sealed contents; a
    // change to the bundle after either step would break the seal.
    void seal(const fs::path& bundle) const {
        platform::sealBundle(bundle, sealedId, {}, signing.developerID());
        platform::notarizeBundle(bundle, signing.notary());
    }

    // Build 1, published as the catalog would offer it, installed through the Installer.
    JobState installBuildOne() {
        const auto offer =
            site.publish("Sealed", sealedId, "1", "1.0", [this](const fs::path& b) { seal(b); });
        // The path is put together from the id and the build, here
        // published/com.quellmark.kestrin.sealed-1/Sealed.zip, and must match where publish() left
        // the archive.
        const auto archive = site.dir.path() / "published" / (sealedId + "-1") / "Sealed.zip";
        // The digest is taken from the archive as published, so the row describes exactly the
        // bytes the site serves.
        const auto digest = platform::Sha256::ofFile(archive);
        const PorvalisCatalog::Download download{*platform::Url::parse(offer.url),
                                                 PorvalisCatalog::Download::Kind::zip, digest.bytes,
                                                 digest.hex()};
        const PorvalisCatalog::Row row{sealedId, "Sealed", "", "",     support::TestSite::url("/sealed"),
                                       false,    "1.0",    1,  "26.0", download,
                                       {},       {},       {}, {},     {},
                                       false,    {}};
        auto env = Installer::Env::live(site.apps(), subsystem, PORVALIS_HELPERS_DIR);
        // Answers that no build is installed, whatever the id, so the job is treated as a first
        // install.
        env.installedBuild = [](const std::string&) { return std::optional<std::string>{}; };
        std::optional<JobState> last;
        // The state callback writes under this lock; the value is read only after the block below
        // has destroyed the installer, when no callback can still be running.
        std::mutex lock;
        {
            Installer installer(std::move(env), [&](const std::string&, const JobState& state) {
                std::lock_guard guard(lock);
                last = state;
            });
            installer.enqueue({row});
            installer.waitForAll();
        }
        // Needs at least one reported state: the last one reported is the result, which the test
        // compares with installed.
        return *last;
    }

    // Declared before signing, whose constructor argument reads the site's directory; members are
    // initialized in declaration order.
    UpdateSite site;
    support::TestSigning signing;
    std::shared_ptr<kestrin::ui::ManualScheduler> scheduler =
        std::make_shared<kestrin::ui::ManualScheduler>();
    // Runs on a thread of its own, so background work really leaves the main thread and its
    // answers come back through the scheduler.
    platform::SerialQueue background{platform::SerialQueue::Runs::onOwnThread};
};

// The model's own update check is not built yet; the probe here is the one it makes per app.
TEST_F(AppUpdateEndToEnd, InstalledRunningAppIsFoundUpdatedAndReopened) {
    fs::create_directories(site.apps());
    ASSERT_EQ(installBuildOne(), JobState::installed(app()));
    support::LaunchedApp running(app());
    site.offer(sealedId,
               {site.publish("Sealed", sealedId, "2", "2.0", [this](const fs::path& b) { seal(b); })});

    const auto system = SystemCalls::live(kestrin::ui::MacCalls{}, background.executor(),
                                          kestrin::ui::Scheduler::executor(scheduler), subsystem);
    // The environment, the updates and the system calls all get the same scheduler, so one pump
    // drives everything that returns to the main thread.
    const auto updates = std::make_shared<SparkleUpdates>(
        SparkleUpdates::liveEnv(site.session(), Unpacker{PORVALIS_HELPERS_DIR}, scheduler), scheduler,
        background.executor(), system, subsystem);

    std::optional<ProbeResult> probed;
    updates->probe(sealedId, app(), [&](ProbeResult r) { probed = r; });
    // The copy is read off the main thread before the session starts.
    ASSERT_TRUE(pump(*scheduler, [&] { return !updates->sessions().empty(); }));
    // Time stands still in a manual scheduler, so the pause before a session starts passes only by
    // this step.
    scheduler->advance(SparkleUpdates::startPause);
    ASSERT_TRUE(pump(*scheduler, [&] { return probed.has_value(); }));
    EXPECT_EQ(probed, ProbeResult::found(UpdateStatus::available("2.0")));
    // A probe only looks: the running build 1 must survive it.
    EXPECT_FALSE(running.instance().isTerminated());

    std::optional<UpdateOutcome> outcome;
    updates->update(
        sealedId, app(), [](const UpdateStatus&) {},
        [&](std::function<void()> ended) { system.openApp(app(), [ended](OpenOutcome) { ended(); }); },
        [&](UpdateOutcome o) { outcome = o; });
    ASSERT_TRUE(pump(*scheduler, [&] { return !updates->sessions().empty(); }));
    scheduler->advance(SparkleUpdates::startPause);
    ASSERT_TRUE(pump(*scheduler, [&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, UpdateOutcome::done);
    EXPECT_TRUE(running.ends(5));
    // Exactly one instance: none would mean it was not reopened, two that the old one stayed or it
    // was opened twice.
    EXPECT_TRUE(pump(*scheduler, [&] { return test::instancesFrom(sealedId, app()) == 1; })) << "reopened";
    EXPECT_TRUE(CodeCheck::isOurs(app(), sealedId));

    // The lookup by id gives no further places, so the copies found can come only from the site's
    // apps folder.
    const InstalledScan scan{{site.apps()},
                             [](const std::string&) { return std::vector<fs::path>{}; },
                             AppControl::running,
                             CodeCheck::holdsSeal};
    const auto copies = scan.scan({sealedId});
    // Checked before the at() calls below, which would throw for a missing id.
    ASSERT_EQ(copies.count(sealedId), 1u);
    ASSERT_EQ(copies.at(sealedId).size(), 1u);
    EXPECT_EQ(copies.at(sealedId).front().build, "2");
    EXPECT_TRUE(copies.at(sealedId).front().running);
}

}  // namespace
}  // namespace porvalis
