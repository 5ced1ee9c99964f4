#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "KestrinKit/Text/Copy.h"

// Every text the hub shows, announces or hands to the system. The hub's texts extend the family
// kit's catalogue `kestrin::Copy` but live in the string table of PorvalisCore's own bundle
// (coreBundle()); each accessor looks up one fixed key and falls back to the English default it
// carries. Where a count decides the wording, the accessor itself picks the ".one" key for
// exactly 1.
namespace kestrin::Copy {

namespace Porvalis {

// The hub's string table, for lookups by key (the views').
const StringTable& table();

// Cards.
std::string cardMoving();
std::string cardWaiting();
std::string cardChecking();
std::string cardInstalling();
std::string cardComingSoon();
std::string cardNotInstalled();
// Beside "Not installed" while a copy that others can change is refused, or, `couldBefore`, one
// they could change before, which stays refused now that they cannot; `place` as place() gives it.
std::string cardRefusedCopyDetail(std::string_view place, bool couldBefore = false);
std::string cardChangedCopyDetail(std::string_view place);
// Beside "Not installed" while a copy is refused as a process holds one of its files open for writing.
std::string cardHeldCopyDetail(std::string_view place);
// The same for a copy there under the app's name that cannot be read.
std::string cardUnreadableCopyDetail(std::string_view place);
std::string cardInstalledVersion(std::string_view version);
std::string cardDownloading(std::int64_t percent);
std::string cardUpdating(std::int64_t percent);
std::string cardNeedsMacOS(std::int64_t major);
std::string cardUpdateReady(std::string_view installedVersion, std::string_view newVersion);
std::string cardVersion(std::string_view version);
std::string cardRunning(std::string_view version, bool menuBar);
// A folder that holds the app's copy, or the install root, and does not answer: its name, then all of it.
std::string cardUnanswered(const std::filesystem::path& folder);
std::string cardUnansweredDetail(std::string_view name, const std::filesystem::path& folder);

// Failures; `name` is the app's name from its catalog row.
std::string failLeftAloneDetail();
std::string failDownload();
std::string failOfflineDetail();
std::string failServerDetail();
std::string failSlowDetail();
std::string failDamaged();
std::string failDamagedDetail();
std::string failSpace();
// `needed` is the space as a byte-count text.
std::string failSpaceDetail(std::string_view name, std::string_view needed);
std::string failInstall();
std::string failWritableDetail();
std::string failNameTakenDetail(std::string_view name);
// The copy in the way is this app's own, which the hub does not use as other users can change it,
// or, `couldBefore`, could change it before.
std::string failChangeableCopyDetail(std::string_view name, bool couldBefore = false);
std::string failSharedRootDetail(const std::filesystem::path& folder);
std::string failVerify();
std::string failVerifyDetail(std::string_view name, std::string_view supportEmail);
// `thisMac` is the running system as "major.minor".
std::string failTooOldDetail(std::string_view name, std::int64_t minimumMajor, std::string_view thisMac);
std::string failOlderDetail(std::string_view name);
std::string failRemove();
std::string failNotOursDetail(std::string_view name);
std::string failDidNotQuit(std::string_view name);
std::string failTrashDetail(std::string_view name);
std::string failUpdate();
std::string failUpdateDetail(std::string_view name);
std::string failUpdatingElsewhere();
std::string failUpdatingElsewhereDetail(std::string_view name);

// Places that do not answer.
std::string failRootNotAnsweringDetail(const std::filesystem::path& folder);
std::string failRemoveNotAnsweringDetail(std::string_view name, const std::filesystem::path& folder);
// Something under the app's name in the install root does not answer (a link into a network mount).
std::string failNameNotAnsweringDetail(std::string_view name);
// A folder the hub looks in for other copies (Downloads, Desktop) does not answer: said once, under
// cardUnanswered's words.
std::string lookupUnansweredDetail(const std::filesystem::path& folder);

// Header and filters.
std::string header(std::int64_t total, std::int64_t installed);
std::string filterTitle();
std::string filterAll();
std::string filterInstalled();
std::string filterUpdates(std::int64_t count);

// Bottom bar. `verb` is one of the barVerb texts.
std::string barInstallingOf(std::int64_t position, std::int64_t total, std::string_view name,
                            std::string_view verb);
std::string barVerbDownloading();
std::string barVerbChecking();
std::string barVerbInstalling();
std::string barVerbWaiting();
std::string barUpdatingOf(std::string_view name, std::int64_t position, std::int64_t total);
std::string barCheckFailed();
// The same when the servers answered too slowly: the computer is not offline.
std::string barCheckSlow();
std::string barAllCurrent();
std::string barHome();
std::string barApplications();
// `size` is the total download size as a byte-count text.
std::string barInstallAllSize(std::string_view size);
std::string barMenuBarInstalled(std::string_view name);
std::string barMenuBar(std::string_view name);
std::string barRemoved(std::string_view name);
// The result of a finished batch: one sentence, or two joined by a space when some failed.
std::string barDone(std::int64_t installed, std::int64_t failed, bool offline);

// Banners, the hub's line and the way back.
std::string bannerNewer();
std::string bannerUpdate();
std::string hubLine();
// The hub's update is installed, but the new copy did not start: the user reopens it.
std::string hubReopenByHand();
std::string hubReopenByHandDetail(std::string_view name);
std::string back();

// Empty states of the filters.
std::string emptyInstalledTitle();
std::string emptyInstalledDetail();
std::string emptyUpdatesTitle();
// `time` is the last check's time of day, formatted by the window.
std::string emptyUpdatesChecked(std::string_view time);
std::string emptyUpdatesChecking();
std::string emptyUpdatesCheckingLine();
std::string emptyUpdatesFailed();
std::string emptyUpdatesOffline();
std::string emptyUpdatesSlow();

// Buttons.
std::string buttonInstall();
std::string buttonOpen();
std::string buttonUpdate();
std::string buttonTryAgain();
std::string buttonStop();
std::string buttonShowInFinder();
std::string buttonRemove();
std::string buttonMore();
std::string buttonShowAll();
std::string buttonCheckAgain();
std::string buttonStopAll();
std::string buttonUpdateAll(std::int64_t count);
std::string buttonInstallAll();
std::string buttonTryAgainAll(std::int64_t count);
std::string buttonOpenNamed(std::string_view name);

// Menu commands.
std::string menuUpdateAll();
std::string menuInstallAll();
std::string menuCheckAppUpdates();
std::string menuWebsite();
std::string menuSupport();
std::string menuBack();

// Menu-bar panel.
std::string menubarOpen();
std::string menubarInstalled();
std::string menubarCheck();
std::string menubarRowUpdate();
std::string menubarRowUpdating();
std::string menubarUpToDate();
std::string menubarUpdatesReady(std::int64_t count);

// Facts of an app.
std::string factVersion();
std::string factSize();
std::string factNeeds();
std::string factRuns();
std::string factNotPublished();
std::string factMacOS(std::int64_t major);
std::string factMenuBar();
std::string factWindow();

// Detail page.
std::string detailWhatItDoes();
std::string detailScreenshots();
std::string detailMoreAbout(std::string_view name);
// `place` is the other copy's place as place() gives it.
std::string detailAnotherCopy(std::string_view place);
std::string detailShowThatCopy();
std::string detailCloseShot();

// The folder an app copy lies in, named for people: the user's `downloads` and `desktop` folders,
// the Applications folder of `home`, "/Applications", else "the folder <name>". Paths compare as
// exact texts.
std::string place(const std::filesystem::path& app, const std::filesystem::path& home,
                  const std::filesystem::path& downloads, const std::filesystem::path& desktop);
// The same for the current user's folders, as the XDG user-dirs rules give them.
std::string place(const std::filesystem::path& app);

// The banner of an app that is on this computer twice: its title and detail. Places are folder names;
// `keptPlace` is empty when the hub keeps no copy up to date.
Line otherCopy(std::string_view name, std::string_view otherPlace, std::string_view otherVersion,
               std::string_view keptPlace);
std::string otherCopyTrash();
std::string otherCopyRefused();
std::string otherCopyTrashed(std::string_view name);
// What the window says when the copy of an app at `place` (a folder named for people) was not
// opened because its seal no longer holds, or because it is `gone` from there.
std::string openRefused(std::string_view name, std::string_view place, bool gone = false);
// The same when other users can change that copy now, when they could before (it stays refused
// now that they cannot), and when the `folder` that holds it does not answer.
std::string openOthersCanChange(std::string_view name, std::string_view place);
std::string openOthersCouldChange(std::string_view name, std::string_view place);
std::string openUnanswered(std::string_view name, const std::filesystem::path& folder);
// The same when a process holds a file of that copy open for writing or mapped writable.
std::string openHeldForWriting(std::string_view name, std::string_view place);
// What the window says when the system did not start the app's program as another program still
// writes it ("Text file busy").
std::string openBusy(std::string_view name);
// What the window says when an update of the app was not done, for the same reasons.
std::string updateRefused(std::string_view name, std::string_view place, bool gone = false);
std::string updateOthersCanChange(std::string_view name, std::string_view place);
std::string updateOthersCouldChange(std::string_view name, std::string_view place);
std::string updateUnanswered(std::string_view name, const std::filesystem::path& folder);
std::string updateHeldForWriting(std::string_view name, std::string_view place);

// Confirmations.
std::string confirmRemove(std::string_view name, bool running);
std::string confirmRemoveMessage();
std::string confirmTrashButton(bool running);
std::string confirmUpdateRunning(std::string_view name);
std::string confirmUpdateRunningMessage();
std::string confirmQuitAndUpdate();
std::string confirmNotNow();
std::string confirmUpdateAllRunning(std::int64_t count);
// The names as one conjunction list in the family's formatting locale.
std::string confirmUpdateAllRunningMessage(std::span<const std::string> names);
std::string confirmUpdateOthers();
// The cancel button of the remove and update-all confirmations.
std::string confirmCancel();
std::string confirmQuit();
std::string confirmQuitMessage(std::int64_t count);
std::string confirmStopAndQuit();
std::string confirmKeepInstalling();

// Accessibility.
std::string axOpensDetails();
std::string axOpen(std::string_view name);
std::string axInstall(std::string_view name);
std::string axStop(std::string_view name);
std::string axTryAgain(std::string_view name);
std::string axUpdate(std::string_view name, std::string_view newVersion);
std::string axPercent(std::int64_t percent);
std::string axInstalled(std::string_view name);
// `failureTitle` is the title of the card's failure.
std::string axFailed(std::string_view name, std::string_view failureTitle);

// Shortcuts actions.
std::string intentNotReady();
std::string intentNotInBox(std::string_view name);
std::string intentNotInstalled(std::string_view name);
// The system could not start the app.
std::string intentNotOpened(std::string_view name);
// The summary of an update check: the names of the apps with an update ready, as one conjunction
// list in the family's formatting locale.
std::string intentUpdates(std::span<const std::string> names);

// Settings window.
std::string settingsTitle();
std::string settingsInstallsTo();
std::string settingsAutoUpdateApps();
std::string settingsAutoUpdateAppsNote();
std::string settingsCheckOnOpen();
std::string settingsShowInMenuBar();
std::string settingsShowInMenuBarNote(bool on);
std::string settingsAboutLine();
std::string settingsPrivacy();

// Update-ready notification.
std::string notifyUpdateReady(std::string_view name, std::string_view newVersion);
std::string notifyUpdateReadyBody();
std::string notifyUpdateAction();

}  // namespace Porvalis

// The words of an app's "What's New" block.
namespace WhatsNew {
std::string ready();
std::string installed();
std::string today();
std::string yesterday();
std::string daysAgo(std::int64_t days);
std::string weekAgo();
std::string weeksAgo(std::int64_t weeks);
std::string youHave(std::string_view installedVersion);
std::string title();
std::string history();
std::string showLess();
std::string more();
std::string update();
std::string older();
std::string inPorvalis();
}  // namespace WhatsNew

}  // namespace kestrin::Copy

namespace porvalis {
// Hub code names the one text catalogue, the kit's and the hub's accessors alike, as `Copy`.
namespace Copy = kestrin::Copy;
}  // namespace porvalis
