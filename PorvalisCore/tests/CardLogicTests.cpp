/*
 * Checks that CardLogic::view turns the input of an app's card into the exact texts, control, menu
 * and screen-reader value expected for it. The view tests start from a fixture card, change the
 * few fields that matter and look at the result, in the long table as a whole view built by expect
 * or failed. Many table rows combine two states, so the table also records which one wins. Several
 * expected texts are written out in English, which is why these tests run on the
 * cards::EnglishTexts fixture. The last test checks the equality of controls, on which the table's
 * comparisons rest.
 */
#include "PorvalisCore/Cards/CardLogic.h"

#include <gtest/gtest.h>

#include "PorvalisCore/Text/HubCopy.h"
#include "PorvalisCore/tests/CardFixtures.h"

using porvalis::CardInput;
using porvalis::CardView;
using porvalis::Failure;
using porvalis::InstallFailure;
using porvalis::JobState;
using porvalis::UpdateStatus;
using Control = porvalis::CardView::Control;
namespace CardLogic = porvalis::CardLogic;
namespace Hub = porvalis::Copy::Porvalis;

namespace {

// The text that expect puts after the state. It has to equal the row line of the fixture cards, or
// the screen-reader value of the plain views stops matching.
const std::string line = "Keeps notes tidy.";

// Takes the input by value, so the shared starting cards stay as they were. All three fields are
// overwritten: an argument left out clears its field, while settings such as refused or removing
// carry over from the starting card.
CardInput with(CardInput input, std::optional<JobState> job,
               std::optional<UpdateStatus> update = std::nullopt,
               std::optional<Failure> failure = std::nullopt) {
    input.job = std::move(job);
    input.update = std::move(update);
    input.failure = std::move(failure);
    return input;
}

// A view whose screen-reader value is its state line and the row's line.
CardView expect(std::string state, Control control, std::string label, bool menu = false,
                std::optional<std::string> progress = std::nullopt,
                std::optional<std::string> detail = std::nullopt) {
    CardView view;
    // Has to come before the next line, which moves state away. For the state "Waiting" it gives
    // "Waiting. Keeps notes tidy."
    view.accessibilityValue = state + ". " + line;
    view.stateLine = std::move(state);
    view.control = std::move(control);
    view.controlLabel = std::move(label);
    view.showsMenu = menu;
    view.progressValue = std::move(progress);
    view.detailLine = std::move(detail);
    return view;
}

// A view that reports a failure: the detail is read after the title.
CardView failed(std::string title, std::string detail, Control control, std::string label, bool menu) {
    // The detail is copied, not moved, because it is needed again below. The title is moved, so
    // from here on it can only be read back as view.stateLine.
    auto view = expect(std::move(title), std::move(control), std::move(label), menu, std::nullopt, detail);
    view.warning = true;
    // Replaces the value that expect made from the row's line: a failing card reads out its title
    // and detail and leaves the app's own line out.
    view.accessibilityValue = view.stateLine + ". " + detail;
    return view;
}

}  // namespace

using CardLogicView = cards::EnglishTexts;

TEST_F(CardLogicView, EveryStateGivesItsView) {
    // Cards without a copy take their version, 2.0, from the row, and cards with one show the
    // installed 1.5, so the number in an expected text tells which side it came from.
    const auto absent = cards::card();
    const auto present = cards::installed();
    const auto running = cards::installed("Orvey", true);
    auto menuBarRunning = running;
    menuBarRunning.row.menuBar = true;
    // The download at 30 percent is there to lose: the expected view shows only the move to the
    // Trash, with a ring that cannot be stopped.
    auto removing = with(present, JobState::downloading(0.3));
    removing.removing = true;
    // An open-only card has no menu and gets its open control only while the app runs. When idle
    // it has no control but still carries the open label.
    auto openOnly = present;
    openOnly.openOnly = true;
    auto openOnlyRunning = running;
    openOnlyRunning.openOnly = true;
    // The hub's card is expected to look just like any other installed app that is not running.
    auto hub = present;
    hub.isHub = true;
    auto tooOld = absent;
    // The pair is shown as 25.3 in the detail, while the minimum 27.0 is shortened to 27 in the
    // state line and the detail.
    tooOld.os = {25, 3};
    tooOld.row.minimumOS = "27.0";
    auto unpublishedTooOld = tooOld;
    // With no download to offer, the system version no longer matters: the card says "Coming soon"
    // and drops the detail about the old system.
    unpublishedTooOld.row.download.reset();
    const CardInput::Refused refusal{"/Applications/Orvey.app", "your Applications folder"};
    auto refused = absent;
    // A refused copy does not count as installed, so the card still offers to install. It does
    // show a menu, which a plain absent card does not.
    refused.refused = refusal;
    const auto inTheWay = Failure::install(InstallFailure::changeableCopyInTheWay(refusal.url));
    // Same url and place as the first refusal, with another reason. That reason alone switches the
    // detail to the wording chosen by the extra true argument of cardRefusedCopyDetail.
    auto refusedBefore = absent;
    refusedBefore.refused =
        CardInput::Refused{refusal.url, refusal.place, CardInput::Refused::Why::othersCouldChange};
    // The true has to go with the reason set in refusedBefore, so that the failure after a retry
    // selects the matching variant of failChangeableCopyDetail.
    const auto inTheWayBefore = Failure::install(InstallFailure::changeableCopyInTheWay(refusal.url, true));
    auto silentRefused = refused;
    // Changes the copy held in silentRefused, not refused itself. A folder that does not answer
    // takes away both the install control and the menu, and the text names the folder instead of
    // the refusal.
    silentRefused.refused->answers = false;
    auto changedInRoot = absent;
    changedInRoot.refused =
        CardInput::Refused{refusal.url, refusal.place, CardInput::Refused::Why::changed, true, true};
    auto unreadableInRoot = absent;
    unreadableInRoot.refused =
        CardInput::Refused{refusal.url, refusal.place, CardInput::Refused::Why::unreadable, true, true};
    auto unreadableElsewhere = unreadableInRoot;
    // The only difference from unreadableInRoot, yet the same view is expected: an unreadable copy
    // blocks installing wherever it lies.
    unreadableElsewhere.refused->inInstallRoot = false;

    // Used twice: once with the failed job it belongs to, where it offers a retry, and once beside
    // a new download, where the running job hides it.
    const auto retryVerify = Failure::install(InstallFailure::checksum());
    // A ring without a fraction that cannot be stopped, for steps with no measurable progress. Its
    // label repeats the state text, as there is nothing to press.
    const auto ringOff = Control::ring(std::nullopt, false);
    // A fraction appears in three forms. For 0.456 the ring keeps the exact value, the state line
    // cuts it to 45 instead of rounding to 46, and the spoken progress drops to the step below,
    // 40. At 0.1 and 1.0 both texts agree, with 10 and 100.
    const struct {
        const char* name;
        CardInput input;
        // The label is compared even where the control is none: some of those rows expect an empty
        // label and others the open label, so the two fields have to be set separately.
        CardView view;
    } cases[] = {
        {"not installed", absent,
         expect(Hub::cardNotInstalled(), Control::install(), Hub::axInstall("Orvey"))},
        {"queued", with(absent, JobState::queued()),
         expect("Waiting", Control::ring(0.0, true), Hub::axStop("Orvey"), false, Hub::axPercent(0))},
        {"downloading", with(absent, JobState::downloading(0.456)),
         expect(Hub::cardDownloading(45), Control::ring(0.456, true), Hub::axStop("Orvey"), false,
                Hub::axPercent(40))},
        {"downloaded", with(absent, JobState::downloading(1.0)),
         expect(Hub::cardDownloading(100), Control::ring(1.0, true), Hub::axStop("Orvey"), false,
                Hub::axPercent(100))},
        {"verifying", with(absent, JobState::verifying()), expect("Checking", ringOff, "Checking")},
        {"installing", with(absent, JobState::installing()), expect("Installing", ringOff, "Installing")},
        {"job installed before the rescan", with(absent, JobState::installed("/Applications/Orvey.app")),
         expect(Hub::cardVersion("2.0"), Control::none(), "")},
        {"cancelled", with(absent, JobState::cancelled()),
         expect(Hub::cardNotInstalled(), Control::install(), Hub::axInstall("Orvey"))},
        {"installed", present, expect(Hub::cardVersion("1.5"), Control::open(), Hub::axOpen("Orvey"), true)},
        {"installed, running", running,
         expect(Hub::cardRunning("1.5", false), Control::open(), Hub::axOpen("Orvey"), true)},
        {"menu-bar app running", menuBarRunning,
         expect(Hub::cardRunning("1.5", true), Control::open(), Hub::axOpen("Orvey"), true)},
        {"newer copy left alone", with(present, JobState::leftAlone()),
         expect(Hub::cardVersion("1.5"), Control::open(), Hub::axOpen("Orvey"), true, std::nullopt,
                "A newer version is already installed, so it was left alone.")},
        {"older copy installed",
         with(present, JobState::failed(InstallFailure::olderInstalled()), std::nullopt,
              Failure::install(InstallFailure::olderInstalled())),
         failed(Hub::failInstall(), Hub::failOlderDetail("Orvey"), Control::open(), Hub::axOpen("Orvey"),
                true)},
        {"update available", with(present, std::nullopt, UpdateStatus::available("2.0")),
         expect(Hub::cardUpdateReady("1.5", "2.0"), Control::update(), Hub::axUpdate("Orvey", "2.0"), true)},
        {"update downloading", with(present, std::nullopt, UpdateStatus::downloading(0.456)),
         expect(Hub::cardUpdating(45), Control::ring(0.456, false), Hub::cardUpdating(45), false,
                Hub::axPercent(40))},
        {"update installing", with(present, std::nullopt, UpdateStatus::installing()),
         expect("Installing", ringOff, "Installing")},
        {"update in progress without a copy", with(absent, std::nullopt, UpdateStatus::downloading(0.5)),
         expect(Hub::cardNotInstalled(), Control::install(), Hub::axInstall("Orvey"))},
        {"update failed", with(present, std::nullopt, UpdateStatus::available("2.0"), Failure::update()),
         failed("Couldn't update", Hub::failUpdateDetail("Orvey"), Control::tryAgain(),
                Hub::axTryAgain("Orvey"), true)},
        {"install failed, retry",
         with(absent, JobState::failed(InstallFailure::checksum()), std::nullopt, retryVerify),
         failed(Hub::failDamaged(), Hub::failDamagedDetail(), Control::tryAgain(), Hub::axTryAgain("Orvey"),
                false)},
        {"install failed, no retry",
         with(absent, JobState::failed(InstallFailure::notAvailable()), std::nullopt,
              Failure::install(InstallFailure::notAvailable())),
         failed("Coming soon", "Coming soon", Control::none(), Hub::axOpen("Orvey"), false)},
        {"failure while a new job downloads",
         with(absent, JobState::downloading(0.1), std::nullopt, retryVerify),
         expect(Hub::cardDownloading(10), Control::ring(0.1, true), Hub::axStop("Orvey"), false,
                Hub::axPercent(10))},
        {"removing beats the job", removing, expect("Moving to the Trash", ringOff, "Moving to the Trash")},
        {"open-only, not running", openOnly,
         expect(Hub::cardInstalledVersion("1.5"), Control::none(), Hub::axOpen("Orvey"))},
        {"open-only, running", openOnlyRunning,
         expect(Hub::cardInstalledVersion("1.5"), Control::open(), Hub::axOpen("Orvey"))},
        {"the hub's own card", hub,
         expect(Hub::cardVersion("1.5"), Control::open(), Hub::axOpen("Orvey"), true)},
        {"system too old", tooOld,
         expect(Hub::cardNeedsMacOS(27), Control::none(), "", false, std::nullopt,
                Hub::failTooOldDetail("Orvey", 27, "25.3"))},
        {"nothing published beats too old", unpublishedTooOld, expect("Coming soon", Control::none(), "")},
        {"a copy refused for good", refused,
         failed(Hub::cardNotInstalled(), Hub::cardRefusedCopyDetail(refusal.place), Control::install(),
                Hub::axInstall("Orvey"), true)},
        {"a changed copy holding the name in the install root: no install, which could only fail",
         changedInRoot,
         failed(Hub::cardNotInstalled(), Hub::cardChangedCopyDetail(refusal.place), Control::none(), "",
                true)},
        {"a copy that cannot be read holding the name in the install root: no install", unreadableInRoot,
         failed(Hub::cardNotInstalled(), Hub::cardUnreadableCopyDetail(refusal.place), Control::none(), "",
                true)},
        {"a copy that cannot be read in another root: no install either", unreadableElsewhere,
         failed(Hub::cardNotInstalled(), Hub::cardUnreadableCopyDetail(refusal.place), Control::none(), "",
                true)},
        {"a copy refused for good in the way of a retry",
         with(refused, JobState::failed(InstallFailure::changeableCopyInTheWay(refusal.url)), std::nullopt,
              inTheWay),
         failed(Hub::failInstall(), Hub::failChangeableCopyDetail("Orvey"), Control::tryAgain(),
                Hub::axTryAgain("Orvey"), true)},
        {"a copy others could change before, its modes put back", refusedBefore,
         failed(Hub::cardNotInstalled(), Hub::cardRefusedCopyDetail(refusal.place, true), Control::install(),
                Hub::axInstall("Orvey"), true)},
        {"that copy in the way of a retry",
         with(refusedBefore, JobState::failed(InstallFailure::changeableCopyInTheWay(refusal.url, true)),
              std::nullopt, inTheWayBefore),
         failed(Hub::failInstall(), Hub::failChangeableCopyDetail("Orvey", true), Control::tryAgain(),
                Hub::axTryAgain("Orvey"), true)},
        {"a copy refused for good whose folder does not answer", silentRefused,
         failed(Hub::cardUnanswered("/Applications"), Hub::cardUnansweredDetail("Orvey", "/Applications"),
                Control::none(), "", false)},
        {"a copy refused for good while its install runs", with(refused, JobState::downloading(0.1)),
         expect(Hub::cardDownloading(10), Control::ring(0.1, true), Hub::axStop("Orvey"), false,
                Hub::axPercent(10))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Views are compared whole, so a stray menu, detail or warning fails a case too. The help
        // address is the same for each row, and no expected view is built from it.
        EXPECT_EQ(CardLogic::view(c.input, "help@quellmark.example"), c.view);
    }
}

TEST_F(CardLogicView, ScreenReaderValueDropsEmptyTexts) {
    auto input = cards::installed();
    // With no line to add, the value has to end at the state, without the ". " that normally joins
    // the two.
    input.row.line = "";
    EXPECT_EQ(CardLogic::view(input, "").accessibilityValue, Hub::cardVersion("1.5"));

    // The row's line is still empty here, so the title and the detail must be joined without a
    // leftover separator at the end.
    input.failure = Failure::update();
    EXPECT_EQ(CardLogic::view(input, "").accessibilityValue,
              "Couldn't update. " + Hub::failUpdateDetail("Orvey"));
}

TEST(CardViewControl, RingsCompareFractionsAndStop) {
    EXPECT_EQ(Control::ring(std::nullopt, false), Control::ring(std::nullopt, false));
    // Unknown progress is not the same as zero progress. If the two were equal, the table could
    // not tell the ring of a checking job from one that stands at 0.0.
    EXPECT_NE(Control::ring(std::nullopt, false), Control::ring(0.0, false));
    EXPECT_NE(Control::ring(0.5, false), Control::ring(0.5, true));
    EXPECT_NE(Control::open(), Control::none());
}
