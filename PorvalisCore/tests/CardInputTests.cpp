/*
 * Checks what a card concludes from its facts: whether the app can be installed, has an update, is
 * busy, or needs a newer system, and which texts a failure shows. Most tests start from the shared
 * card fixtures and change one field, so a wrong answer points at that field. The last tests cover
 * apps that the hub only opens: where their copies are looked for, whether they may be updated,
 * and which copy stands for the app when there are several.
 */
#include "PorvalisCore/Cards/CardInput.h"

#include <gtest/gtest.h>

#include <fstream>

#include "PorvalisCore/Cards/OpenOnly.h"
#include "PorvalisCore/Text/HubCopy.h"
#include "PorvalisCore/tests/CardFixtures.h"
#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"

using porvalis::CardInput;
using porvalis::Failure;
using porvalis::InstalledCopy;
using porvalis::InstallFailure;
using porvalis::JobState;
using porvalis::Remover;
using porvalis::UpdateStatus;
namespace Hub = porvalis::Copy::Porvalis;
namespace OpenOnly = porvalis::OpenOnly;
namespace fs = std::filesystem;

namespace {

// The fixture card is on system 26.0, so the system is replaced once the card is built.
CardInput onSystem(const std::string& minimumOS, platform::SystemVersion os) {
    auto row = cards::row();
    row.minimumOS = minimumOS;
    auto input = cards::card(row);
    input.os = os;
    return input;
}

}  // namespace

TEST(CardInput, NeedsNewerSystemWhenBelowTheMinimum) {
    // An empty minimum sets no limit, and a part that is no number counts as zero, so "x.9" means
    // 0.9. Empty parts are skipped: "26..4" means 26.4 and is too new for 26.3, where reading it
    // as 26.0.4 would not be. A leading plus sign is accepted.
    const struct {
        const char* minimum;
        platform::SystemVersion os;
        bool expect;
    } cases[] = {
        {"26.0", {26, 0}, false}, {"26.0", {25, 7}, true},  {"26.1", {26, 0}, true},
        {"26.1", {26, 1}, false}, {"26.1", {27, 0}, false}, {"", {26, 0}, false},
        {"x.9", {26, 0}, false},  {"26..4", {26, 3}, true}, {"26.0.1", {26, 0}, true},
        {"+27.0", {26, 9}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum + std::string(" on ") + std::to_string(c.os.major) + "." +
                     std::to_string(c.os.minor));
        EXPECT_EQ(onSystem(c.minimum, c.os).needsNewerMacOS(), c.expect);
    }
}

// The card and the Installer ask the same question, so an app that shows Install on 26.0.0
// never fails as too old there, and "+27.0" keeps both from offering it on 26.
TEST(CardInput, TooOldComparesMajorMinorAndPatchLikeTheInstaller) {
    // The patch number matters only when major and minor are equal: "26.0.1" is too new for 26.0.0
    // but not for 26.1.0. "x" reads as version zero, which the impossible system -1 shows: it is
    // below that minimum, while 0.0.0 is not.
    const struct {
        const char* minimum;
        platform::SystemVersion system;
        bool expect;
    } cases[] = {
        {"26", {26, 0, 0}, false},     {"26", {25, 9, 9}, true},      {"26.0.1", {26, 0, 0}, true},
        {"26.0.1", {26, 0, 1}, false}, {"26.0.1", {26, 1, 0}, false}, {"26..4", {26, 3, 9}, true},
        {"26..4", {26, 4, 0}, false},  {"+27.0", {26, 9, 0}, true},   {"+27.0", {27, 0, 0}, false},
        {"x", {0, 0, 0}, false},       {"x", {-1, 0, 0}, true},       {"", {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " on " + std::to_string(c.system.major) + "." +
                     std::to_string(c.system.minor) + "." + std::to_string(c.system.patch));
        auto row = cards::row();
        row.minimumOS = c.minimum;
        // The function takes the system as an argument and the card uses its own field, so both
        // get the same version and must agree.
        EXPECT_EQ(porvalis::isTooOld(row, c.system), c.expect);
        auto card = cards::card(row);
        card.os = c.system;
        EXPECT_EQ(card.needsNewerMacOS(), c.expect);
    }
}

TEST(CardInput, CanInstallOnlyWhenAbsentPublishedNewEnoughAndIdle) {
    auto unpublished = cards::card();
    // A row without a download is one that is not published yet.
    unpublished.row.download.reset();
    auto withJob = [](JobState job) {
        auto input = cards::card();
        input.job = std::move(job);
        return input;
    };
    auto refused = cards::card();
    // A copy that was found but not accepted as the app's own. It does not count as installed, so
    // by itself it leaves installing possible; the variants below each change one field that takes
    // that away.
    refused.refused = CardInput::Refused{"/Applications/Orvey.app", "your Applications folder"};
    auto silentRefused = refused;
    silentRefused.refused->answers = false;
    auto refusedInRoot = refused;
    refusedInRoot.refused->inInstallRoot = true;
    auto unreadable = refused;
    unreadable.refused->why = CardInput::Refused::Why::unreadable;
    // A job blocks installing while it is queued or running, and also after it reports success,
    // until the new copy is found; otherwise the card would offer the same install again in
    // between. Jobs that failed, were cancelled or left things alone allow another try.
    const struct {
        const char* name;
        CardInput input;
        bool expect;
    } cases[] = {
        {"plain", cards::card(), true},
        {"a refused copy", refused, true},
        {"a refused copy whose folder does not answer", silentRefused, false},
        {"a refused copy holding the name in the install root", refusedInRoot, false},
        {"a copy that cannot be read", unreadable, false},
        {"installed", cards::installed(), false},
        {"no download", unpublished, false},
        {"system too old", onSystem("27.0", {26, 4}), false},
        {"queued", withJob(JobState::queued()), false},
        {"downloading", withJob(JobState::downloading(0.5)), false},
        {"verifying", withJob(JobState::verifying()), false},
        {"installing", withJob(JobState::installing()), false},
        {"installed job, copy not yet found", withJob(JobState::installed("/Applications/Orvey.app")), false},
        {"failed", withJob(JobState::failed(InstallFailure::offline())), true},
        {"cancelled", withJob(JobState::cancelled()), true},
        {"left alone", withJob(JobState::leftAlone()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.input.canInstall(), c.expect);
    }
}

TEST(CardInput, UpdateAndBusyFlags) {
    auto input = cards::installed();
    input.update = UpdateStatus::available("2.0");
    EXPECT_TRUE(input.hasUpdate());
    EXPECT_FALSE(input.isUpdating());
    EXPECT_FALSE(input.isBusy());
    EXPECT_TRUE(input.isManaged());

    auto silent = input;
    // The update itself stays on the card; only the offer depends on the copy answering.
    silent.installed->answers = false;
    EXPECT_FALSE(silent.hasUpdate()) << "kept, but not offered while its copy does not answer";
    auto silentRoot = input;
    // Here no installed copy is known at all, only the root that is silent, and the update is held
    // back in the same way.
    silentRoot.installed.reset();
    silentRoot.silentRoot = "/Applications";
    EXPECT_FALSE(silentRoot.hasUpdate())
        << "kept, but not offered while the root holding its copy does not answer";

    // An app that is only opened here does not get its update offered, even though the status
    // still says one is available.
    input.openOnly = true;
    EXPECT_FALSE(input.hasUpdate());
    EXPECT_FALSE(input.isManaged());

    // An update already under way counts as updating and busy even for an open-only app, unlike
    // one that is merely available.
    input.update = UpdateStatus::downloading(0.2);
    EXPECT_TRUE(input.isUpdating());
    EXPECT_TRUE(input.isBusy());

    auto removing = cards::installed();
    removing.removing = true;
    EXPECT_TRUE(removing.isBusy());
    auto queued = cards::card();
    queued.job = JobState::queued();
    EXPECT_TRUE(queued.isBusy());
    // A failed job is over, so the card is free again.
    queued.job = JobState::failed(InstallFailure::server());
    EXPECT_FALSE(queued.isBusy());
}

TEST(CardInput, EqualityIsMemberwise) {
    EXPECT_EQ(cards::card(), cards::card());
    // Starts from a fresh card for each change, so one differing field alone has to make the two
    // unequal.
    auto other = cards::card();
    other.failure = Failure::update();
    EXPECT_NE(cards::card(), other);
    other = cards::card();
    other.isHub = true;
    EXPECT_NE(cards::card(), other);
    other = cards::card();
    other.os.minor = 1;
    EXPECT_NE(cards::card(), other);
    EXPECT_NE(Failure::remove(Remover::Failure::notOurs()), Failure::remove(Remover::Failure::didNotQuit()));
    // The same kind of failure with another text is a different failure.
    EXPECT_NE(Failure::install(InstallFailure::other("a")), Failure::install(InstallFailure::other("b")));
}

using FailureTexts = cards::EnglishTexts;

TEST_F(FailureTexts, EachFailureGivesItsTitleDetailAndRetry) {
    auto input = cards::card();
    // The system, 15.6, is below the row's minimum, 26.0, and the too-old failure below carries
    // 27.0. Three different numbers show which one each text uses.
    input.row.minimumOS = "26.0";
    input.os = {15, 6};
    const std::string mail = "help@quellmark.example";
    // The last value of each expectation says whether trying again is offered. It is false where a
    // retry would meet the same obstacle: a system that is too old, an app not available yet, an
    // installed copy in the way of an older one, a copy that is not ours, or an update running
    // elsewhere. The reasons carried by "verification" and "other" do not appear in their texts,
    // and both share one message.
    const struct {
        const char* name;
        Failure failure;
        Failure::Texts expect;
    } cases[] = {
        {"verification",
         Failure::install(InstallFailure::verification("team")),
         {Hub::failVerify(), Hub::failVerifyDetail("Orvey", mail), true}},
        {"other",
         Failure::install(InstallFailure::other("disk on fire")),
         {Hub::failVerify(), Hub::failVerifyDetail("Orvey", mail), true}},
        {"space",
         Failure::install(InstallFailure::notEnoughSpace(2'500'000)),
         {Hub::failSpace(), Hub::failSpaceDetail("Orvey", "2.5 MB"), true}},
        {"name taken",
         Failure::install(InstallFailure::nameTaken("/Applications/Orvey.app")),
         {Hub::failInstall(), Hub::failNameTakenDetail("Orvey"), true}},
        {"this app's copy others can change in the way",
         Failure::install(InstallFailure::changeableCopyInTheWay("/Applications/Orvey.app")),
         {Hub::failInstall(), Hub::failChangeableCopyDetail("Orvey"), true}},
        {"too old names the row's minimum",
         Failure::install(InstallFailure::tooOld("27.0")),
         {Hub::cardNeedsMacOS(26), Hub::failTooOldDetail("Orvey", 26, "15.6"), false}},
        {"offline",
         Failure::install(InstallFailure::offline()),
         {Hub::failDownload(), Hub::failOfflineDetail(), true}},
        {"server",
         Failure::install(InstallFailure::server()),
         {Hub::failDownload(), Hub::failServerDetail(), true}},
        {"a slow server is slow, not offline",
         Failure::install(InstallFailure::slow()),
         {Hub::failDownload(), Hub::failSlowDetail(), true}},
        {"checksum",
         Failure::install(InstallFailure::checksum()),
         {Hub::failDamaged(), Hub::failDamagedDetail(), true}},
        {"not writable",
         Failure::install(InstallFailure::notWritable()),
         {Hub::failInstall(), Hub::failWritableDetail(), true}},
        {"shared root names the folder",
         Failure::install(InstallFailure::sharedRoot("/srv/Apps")),
         {Hub::failInstall(), Hub::failSharedRootDetail("/srv/Apps"), true}},
        {"a root that does not answer names the folder",
         Failure::install(InstallFailure::rootNotAnswering("/net/Apps")),
         {Hub::failInstall(), Hub::failRootNotAnsweringDetail("/net/Apps"), true}},
        {"something under the app's name that does not answer names the app",
         Failure::install(InstallFailure::nameNotAnswering("/Applications/Orvey.app")),
         {Hub::failInstall(), Hub::failNameNotAnsweringDetail("Orvey"), true}},
        {"not available",
         Failure::install(InstallFailure::notAvailable()),
         {"Coming soon", "Coming soon", false}},
        {"older installed",
         Failure::install(InstallFailure::olderInstalled()),
         {Hub::failInstall(), Hub::failOlderDetail("Orvey"), false}},
        {"not ours",
         Failure::remove(Remover::Failure::notOurs()),
         {Hub::failRemove(), Hub::failNotOursDetail("Orvey"), false}},
        {"did not quit",
         Failure::remove(Remover::Failure::didNotQuit()),
         {Hub::failRemove(), Hub::failDidNotQuit("Orvey"), true}},
        {"trash refused",
         Failure::remove(Remover::Failure::trashRefused()),
         {Hub::failRemove(), Hub::failTrashDetail("Orvey"), true}},
        {"folder does not answer",
         Failure::remove(Remover::Failure::notAnswering("/net/Apps")),
         {Hub::failRemove(), Hub::failRemoveNotAnsweringDetail("Orvey", "/net/Apps"), true}},
        {"update", Failure::update(), {"Couldn't update", Hub::failUpdateDetail("Orvey"), true}},
        {"updating elsewhere",
         Failure::updatingElsewhere(),
         {Hub::failUpdatingElsewhere(), Hub::failUpdatingElsewhereDetail("Orvey"), false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.failure.texts(input, mail), c.expect);
    }
    // The expected texts above come from the same functions as the actual ones, so a number
    // missing from the wording itself would go unnoticed there. These checks look for the minimum,
    // the system and the mail address in the finished sentence.
    const auto tooOld = Failure::install(InstallFailure::tooOld("27.0")).texts(input, mail);
    EXPECT_NE(tooOld.detail.find("macOS 26 or later"), std::string::npos) << tooOld.detail;
    EXPECT_NE(tooOld.detail.find("15.6"), std::string::npos) << tooOld.detail;
    EXPECT_NE(Failure::install(InstallFailure::other("x")).texts(input, mail).detail.find(mail),
              std::string::npos);
}

TEST(OpenOnlyLookup, AppsOutsideTheSetGoToTheSystemOrNowhere) {
    // Records each identifier the system lookup is asked for, so the test can also show when it is
    // not asked.
    std::vector<std::string> asked;
    const OpenOnly::Lookup system = [&](const std::string& id) {
        asked.push_back(id);
        return std::vector<fs::path>{"/Applications/" + id + ".app"};
    };
    // With the first argument false, an identifier outside the set goes straight to the system
    // lookup.
    const auto plain = OpenOnly::lookup(false, {}, {"/Applications"}, system);
    EXPECT_EQ(plain("a"), std::vector<fs::path>{"/Applications/a.app"});
    EXPECT_EQ(asked, std::vector<std::string>{"a"});

    // With it true, only members of the set may reach the system lookup; others get an empty
    // answer.
    const auto rootOnly = OpenOnly::lookup(true, {"b"}, {}, system);
    EXPECT_TRUE(rootOnly("a").empty());
    // Still one entry, the one from before: for "a" the system was not asked a second time.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(rootOnly("b"), std::vector<fs::path>{"/Applications/b.app"});
}

TEST(OpenOnlyLookup, SetMembersAreFoundInTheRootsFirstThenBySystem) {
    support::TempDir first;
    support::TempDir second;
    // Only the identifier inside the bundle decides, not its file name: Other.app is passed over,
    // while Tally Copy.app in the second root is found.
    support::writeSampleApp(first.path() / "Tally.app", "com.other.tally");
    support::writeSampleApp(first.path() / "Other.app", "com.other.else");
    support::writeSampleApp(second.path() / "Tally Copy.app", "com.other.tally");
    // Neither a folder with another extension, here with an unreadable Info.plist, nor one ending
    // in .APP may turn up: the extension has to be exactly .app.
    fs::create_directories(second.path() / "Tally.bundle" / "Contents");
    std::ofstream(second.path() / "Tally.bundle" / "Contents" / "Info.plist") << "not a plist";
    support::writeSampleApp(second.path() / "Tally.APP", "com.other.tally");

    const OpenOnly::Lookup system = [](const std::string&) {
        return std::vector<fs::path>{"/opt/Tally.app"};
    };
    // The root in the middle does not exist; it must be skipped without ending the search, so the
    // second folder's copy is still found.
    const auto lookup = OpenOnly::lookup(true, {"com.other.tally"},
                                         {first.path(), "/nonexistent-root", second.path()}, system);
    // The order counts: copies from the roots in the order the roots are given, then what the
    // system knows.
    const std::vector<fs::path> expect{first.path() / "Tally.app", second.path() / "Tally Copy.app",
                                       "/opt/Tally.app"};
    EXPECT_EQ(lookup("com.other.tally"), expect);
}

TEST(OpenOnly, AllowsUpdatesUnlessTheAppOrItsBundleIsInTheSet) {
    const std::set<std::string> set{"com.other.tally"};
    EXPECT_FALSE(OpenOnly::allowsUpdates("com.other.tally", std::nullopt, set));
    // The app's own identifier is not in the set, but that of its bundle is, and either one is
    // enough to refuse updates.
    EXPECT_FALSE(OpenOnly::allowsUpdates("com.quellmark.kestrin.orvey", "com.other.tally", set));
    EXPECT_TRUE(OpenOnly::allowsUpdates("com.quellmark.kestrin.orvey", std::nullopt, set));
    EXPECT_TRUE(OpenOnly::allowsUpdates("com.quellmark.kestrin.orvey", "com.quellmark.kestrin.orvey", set));
}

TEST(OpenOnly, PrimaryCopyPrefersARunningCopyInsideTheRoots) {
    const fs::path apps = "/Applications", home = "/home/ann/Applications";
    // The last field names the root a copy was found in; the copy in Downloads has none.
    const InstalledCopy idle{apps / "Tally.app", "1", "1", false, InstalledCopy::Trust::lasting, apps};
    // Found through a link to the root, and named with the root as the scan was given it.
    const InstalledCopy running{"/srv/apps/Tally.app", "2", "2", true, InstalledCopy::Trust::lasting, apps};
    const InstalledCopy outside{"/home/ann/Downloads/Tally.app", "3", "3", true, InstalledCopy::Trust::seal};
    const InstalledCopy inHome{home / "Tally.app", "4", "4", false, InstalledCopy::Trust::lasting, home};
    const std::vector<fs::path> roots{apps, home};

    // The running copy wins although it comes last and its path does not begin with a root: the
    // root it was found in makes it eligible. The copy in Downloads is running too, but lies
    // outside the roots.
    EXPECT_EQ(OpenOnly::primaryCopy({idle, outside, running}, roots), running);
    // With no running copy inside the roots, the first eligible one in the list is taken, so the
    // home copy wins here although its root comes second.
    EXPECT_EQ(OpenOnly::primaryCopy({outside, inHome, idle}, roots), inHome);
    // A copy outside the roots is no substitute, even when it is running and the only one.
    EXPECT_EQ(OpenOnly::primaryCopy({outside}, roots), std::nullopt);
    EXPECT_EQ(OpenOnly::primaryCopy({}, roots), std::nullopt);
}
