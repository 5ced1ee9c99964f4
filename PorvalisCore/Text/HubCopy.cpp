/*
 * Turns the hub's wording into finished strings. A function picks a key, some of them by a count
 * or a flag, and the `look` helpers ask one shared string table for its text, with the values
 * formatted in where there are any. The `Porvalis` and `WhatsNew` namespaces both use that table,
 * which is built on first use; apart from it nothing is kept between calls. Paths go through
 * `folderText` first, so a trailing separator changes neither a text nor the choice that `place`
 * makes.
 */
#include "PorvalisCore/Text/HubCopy.h"

#include <vector>

#include "KestrinKit/Text/Formatting.h"
#include "KestrinKit/Text/StringTable.h"
#include "Platform/Files/XdgFolders.h"
#include "PorvalisCore/CoreBundle.h"
#include "PorvalisCore/Text/HubCopyKeys.h"

namespace kestrin::Copy {
namespace {

using porvalis::hubCopyKey;

// The key carries its English text along with its identifier, and both go to the table on each
// call; the answer is not cached here.
std::string look(const CopyKey& key) {
    return Porvalis::table().text(key.key, key.english);
}

// The values form an ordered list, so their order and types have to fit what the key's text
// expects: counts go in as numbers, names and paths as strings. Two swapped strings still compile,
// so a change of order here or in a text needs a check of the other side.
std::string look(const CopyKey& key, const std::vector<FormatArgument>& values) {
    return Porvalis::table().format(key.key, key.english, values);
}

// Copies the view into a string of its own, so what goes into an argument list does not point into
// the caller's buffer.
std::string text(std::string_view value) {
    return std::string(value);
}

// A path as text without a trailing separator, as the platform's file URLs give folder paths.
std::string folderText(const std::filesystem::path& folder) {
    // "/Applications/" and "/Applications" both end as "/Applications", which lets `place` compare
    // folders as plain text. The size test in the loop keeps "/" from shrinking to nothing, and an
    // empty path stays empty.
    auto result = folder.string();
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

}  // namespace

namespace Porvalis {

// The table is created at the first call and shared by all later ones. The language runs the
// initialization of a local static once even when several threads arrive together, and tries it
// again at the next call if it threw. The reference stays valid until the statics are destroyed at
// program exit.
const StringTable& table() {
    static const StringTable strings(porvalis::coreModuleBundle());
    return strings;
}

std::string cardMoving() {
    return look(hubCopyKey("card.moving"));
}
std::string cardWaiting() {
    return look(hubCopyKey("card.waiting"));
}
std::string cardChecking() {
    return look(hubCopyKey("card.checking"));
}
std::string cardInstalling() {
    return look(hubCopyKey("card.installing"));
}
std::string cardComingSoon() {
    return look(hubCopyKey("card.comingSoon"));
}
std::string cardNotInstalled() {
    return look(hubCopyKey("card.notInstalled"));
}
// The flag changes only the key; both texts get the same single value. `place` is finished
// wording, such as the `place` functions below return, not a path to be resolved here.
std::string cardRefusedCopyDetail(std::string_view place, bool couldBefore) {
    return look(
        couldBefore ? hubCopyKey("card.refusedCopyBefore.detail") : hubCopyKey("card.refusedCopy.detail"),
        {text(place)});
}
std::string cardChangedCopyDetail(std::string_view place) {
    return look(hubCopyKey("card.changedCopy.detail"), {text(place)});
}
std::string cardHeldCopyDetail(std::string_view place) {
    return look(hubCopyKey("card.heldCopy.detail"), {text(place)});
}
std::string cardUnreadableCopyDetail(std::string_view place) {
    return look(hubCopyKey("card.unreadableCopy.detail"), {text(place)});
}
std::string failLeftAloneDetail() {
    return look(hubCopyKey("fail.leftAlone.detail"));
}
std::string failDownload() {
    return look(hubCopyKey("fail.download"));
}
std::string failOfflineDetail() {
    return look(hubCopyKey("fail.offline.detail"));
}
std::string failServerDetail() {
    return look(hubCopyKey("fail.server.detail"));
}
std::string failSlowDetail() {
    return look(hubCopyKey("fail.slow.detail"));
}
std::string failDamaged() {
    return look(hubCopyKey("fail.damaged"));
}
std::string failDamagedDetail() {
    return look(hubCopyKey("fail.damaged.detail"));
}
std::string failSpace() {
    return look(hubCopyKey("fail.space"));
}
std::string failInstall() {
    return look(hubCopyKey("fail.install"));
}
std::string failWritableDetail() {
    return look(hubCopyKey("fail.writable.detail"));
}
std::string failVerify() {
    return look(hubCopyKey("fail.verify"));
}
std::string failRemove() {
    return look(hubCopyKey("fail.remove"));
}
std::string failUpdate() {
    return look(hubCopyKey("fail.update"));
}
std::string failUpdatingElsewhere() {
    return look(hubCopyKey("fail.updatingElsewhere"));
}
std::string filterTitle() {
    return look(hubCopyKey("filter.title"));
}
std::string filterAll() {
    return look(hubCopyKey("filter.all"));
}
std::string filterInstalled() {
    return look(hubCopyKey("filter.installed"));
}
std::string barVerbDownloading() {
    return look(hubCopyKey("bar.verb.downloading"));
}
std::string barVerbChecking() {
    return look(hubCopyKey("bar.verb.checking"));
}
std::string barVerbInstalling() {
    return look(hubCopyKey("bar.verb.installing"));
}
std::string barVerbWaiting() {
    return look(hubCopyKey("bar.verb.waiting"));
}
std::string barCheckFailed() {
    return look(hubCopyKey("bar.checkFailed"));
}
std::string barCheckSlow() {
    return look(hubCopyKey("bar.checkSlow"));
}
std::string barAllCurrent() {
    return look(hubCopyKey("bar.allCurrent"));
}
std::string barHome() {
    return look(hubCopyKey("bar.home"));
}
std::string barApplications() {
    return look(hubCopyKey("bar.applications"));
}
std::string bannerNewer() {
    return look(hubCopyKey("banner.newer"));
}
std::string bannerUpdate() {
    return look(hubCopyKey("banner.update"));
}
std::string hubLine() {
    return look(hubCopyKey("hub.line"));
}
std::string hubReopenByHand() {
    return look(hubCopyKey("hub.reopenByHand"));
}
// The name goes in as two separate values, so the list has two entries although the function takes
// one argument.
std::string hubReopenByHandDetail(std::string_view name) {
    return look(hubCopyKey("hub.reopenByHand.detail"), {text(name), text(name)});
}
std::string back() {
    return look(hubCopyKey("back"));
}
std::string emptyInstalledTitle() {
    return look(hubCopyKey("empty.installed.title"));
}
std::string emptyInstalledDetail() {
    return look(hubCopyKey("empty.installed.detail"));
}
std::string emptyUpdatesTitle() {
    return look(hubCopyKey("empty.updates.title"));
}
std::string emptyUpdatesChecking() {
    return look(hubCopyKey("empty.updates.checking"));
}
std::string emptyUpdatesCheckingLine() {
    return look(hubCopyKey("empty.updates.checkingLine"));
}
std::string emptyUpdatesFailed() {
    return look(hubCopyKey("empty.updates.failed"));
}
std::string emptyUpdatesOffline() {
    return look(hubCopyKey("empty.updates.offline"));
}
std::string emptyUpdatesSlow() {
    return look(hubCopyKey("empty.updates.slow"));
}
std::string buttonInstall() {
    return look(hubCopyKey("button.install"));
}
std::string buttonOpen() {
    return look(hubCopyKey("button.open"));
}
std::string buttonUpdate() {
    return look(hubCopyKey("button.update"));
}
std::string buttonTryAgain() {
    return look(hubCopyKey("button.tryAgain"));
}
std::string buttonStop() {
    return look(hubCopyKey("button.stop"));
}
std::string buttonShowInFinder() {
    return look(hubCopyKey("button.showInFinder"));
}
std::string buttonRemove() {
    return look(hubCopyKey("button.remove"));
}
std::string buttonMore() {
    return look(hubCopyKey("button.more"));
}
std::string buttonShowAll() {
    return look(hubCopyKey("button.showAll"));
}
std::string buttonCheckAgain() {
    return look(hubCopyKey("button.checkAgain"));
}
std::string buttonStopAll() {
    return look(hubCopyKey("button.stopAll"));
}
std::string buttonInstallAll() {
    return look(hubCopyKey("button.installAll"));
}
// Menu texts have keys apart from those of the buttons, so a change to "button.updateAll" does not
// reach this one. It also takes no count, unlike `buttonUpdateAll`.
std::string menuUpdateAll() {
    return look(hubCopyKey("menu.updateAll"));
}
std::string menuInstallAll() {
    return look(hubCopyKey("menu.installAll"));
}
std::string menuCheckAppUpdates() {
    return look(hubCopyKey("menu.checkAppUpdates"));
}
std::string menuWebsite() {
    return look(hubCopyKey("menu.website"));
}
std::string menuSupport() {
    return look(hubCopyKey("menu.support"));
}
std::string menuBack() {
    return look(hubCopyKey("menu.back"));
}
// The "menubar." keys are a group apart from "menu.", and are written in lower case, while
// "fact.menuBar" and "bar.menuBar" have a capital B. A key has to be searched for in its exact
// spelling.
std::string menubarOpen() {
    return look(hubCopyKey("menubar.open"));
}
std::string menubarInstalled() {
    return look(hubCopyKey("menubar.installed"));
}
std::string menubarCheck() {
    return look(hubCopyKey("menubar.check"));
}
std::string menubarRowUpdate() {
    return look(hubCopyKey("menubar.rowUpdate"));
}
std::string menubarRowUpdating() {
    return look(hubCopyKey("menubar.rowUpdating"));
}
std::string menubarUpToDate() {
    return look(hubCopyKey("menubar.upToDate"));
}
std::string factVersion() {
    return look(hubCopyKey("fact.version"));
}
std::string factSize() {
    return look(hubCopyKey("fact.size"));
}
std::string factNeeds() {
    return look(hubCopyKey("fact.needs"));
}
std::string factRuns() {
    return look(hubCopyKey("fact.runs"));
}
std::string factNotPublished() {
    return look(hubCopyKey("fact.notPublished"));
}
std::string factMenuBar() {
    return look(hubCopyKey("fact.menuBar"));
}
std::string factWindow() {
    return look(hubCopyKey("fact.window"));
}
std::string detailWhatItDoes() {
    return look(hubCopyKey("detail.whatItDoes"));
}
std::string detailScreenshots() {
    return look(hubCopyKey("detail.screenshots"));
}
std::string detailShowThatCopy() {
    return look(hubCopyKey("detail.showThatCopy"));
}
std::string detailCloseShot() {
    return look(hubCopyKey("detail.closeShot"));
}
// Not to be confused with `otherCopyTrashed`, which has its own key and takes the app's name.
std::string otherCopyTrash() {
    return look(hubCopyKey("otherCopy.trash"));
}
std::string otherCopyRefused() {
    return look(hubCopyKey("otherCopy.refused"));
}
std::string confirmRemoveMessage() {
    return look(hubCopyKey("confirm.removeMessage"));
}
std::string confirmUpdateRunningMessage() {
    return look(hubCopyKey("confirm.updateRunningMessage"));
}
std::string confirmQuitAndUpdate() {
    return look(hubCopyKey("confirm.quitAndUpdate"));
}
std::string confirmNotNow() {
    return look(hubCopyKey("confirm.notNow"));
}
std::string confirmUpdateOthers() {
    return look(hubCopyKey("confirm.updateOthers"));
}
std::string confirmCancel() {
    return look(hubCopyKey("confirm.cancel"));
}
std::string confirmQuit() {
    return look(hubCopyKey("confirm.quit"));
}
std::string confirmStopAndQuit() {
    return look(hubCopyKey("confirm.stopAndQuit"));
}
std::string confirmKeepInstalling() {
    return look(hubCopyKey("confirm.keepInstalling"));
}
std::string axOpensDetails() {
    return look(hubCopyKey("ax.opensDetails"));
}
std::string intentNotReady() {
    return look(hubCopyKey("intent.notReady"));
}
std::string settingsTitle() {
    return look(hubCopyKey("settings.title"));
}
std::string settingsInstallsTo() {
    return look(hubCopyKey("settings.installsTo"));
}
std::string settingsAutoUpdateApps() {
    return look(hubCopyKey("settings.autoUpdateApps"));
}
std::string settingsAutoUpdateAppsNote() {
    return look(hubCopyKey("settings.autoUpdateAppsNote"));
}
std::string settingsCheckOnOpen() {
    return look(hubCopyKey("settings.checkOnOpen"));
}
std::string settingsShowInMenuBar() {
    return look(hubCopyKey("settings.showInMenuBar"));
}
std::string settingsAboutLine() {
    return look(hubCopyKey("settings.aboutLine"));
}
// The key ends in ".porvalis", which the function's name does not show, so a search for
// "settings.privacy" alone finds only the start of it.
std::string settingsPrivacy() {
    return look(hubCopyKey("settings.privacy.porvalis"));
}
// Takes no values: the app's name and new version go into `notifyUpdateReady` instead.
std::string notifyUpdateReadyBody() {
    return look(hubCopyKey("notify.updateReadyBody"));
}
std::string notifyUpdateAction() {
    return look(hubCopyKey("notify.updateAction"));
}

std::string cardInstalledVersion(std::string_view version) {
    return look(hubCopyKey("card.installedVersion"), {text(version)});
}
// The percentage goes into the text as given. Neither this function nor `cardUpdating` and
// `axPercent` limits it to 0 to 100, so the caller has to pass a number that is fit to show.
std::string cardDownloading(std::int64_t percent) {
    return look(hubCopyKey("card.downloading"), {percent});
}
std::string cardUpdating(std::int64_t percent) {
    return look(hubCopyKey("card.updating"), {percent});
}
std::string cardNeedsMacOS(std::int64_t major) {
    return look(hubCopyKey("card.needsMacOS"), {major});
}
// The installed version comes first and the new one second. Both are plain text to the compiler,
// so a swapped call would build and announce the update the wrong way round.
std::string cardUpdateReady(std::string_view installedVersion, std::string_view newVersion) {
    return look(hubCopyKey("card.updateReady"), {text(installedVersion), text(newVersion)});
}
std::string cardVersion(std::string_view version) {
    return look(hubCopyKey("card.version"), {text(version)});
}
std::string cardRunning(std::string_view version, bool menuBar) {
    return look(menuBar ? hubCopyKey("card.runningMenuBar") : hubCopyKey("card.running"), {text(version)});
}
// Shows only the last component of the folder, to keep the line short: "/mnt/share/" is trimmed to
// "/mnt/share" and appears as "share".
std::string cardUnanswered(const std::filesystem::path& folder) {
    const std::filesystem::path shown(folderText(folder));
    // Once trimmed, a path such as "/" has no file name left, so the whole path is shown rather
    // than a blank.
    return look(hubCopyKey("card.unanswered"),
                {shown.has_filename() ? shown.filename().string() : shown.string()});
}
// Unlike `cardUnanswered`, this gives the full folder path, so two folders that share a last
// component can be told apart here.
std::string cardUnansweredDetail(std::string_view name, const std::filesystem::path& folder) {
    return look(hubCopyKey("card.unanswered.detail"), {text(name), folderText(folder)});
}

// `needed` arrives as finished text, with its unit already chosen; no size is computed or
// formatted here.
std::string failSpaceDetail(std::string_view name, std::string_view needed) {
    return look(hubCopyKey("fail.space.detail"), {text(name), text(needed)});
}
std::string failNameTakenDetail(std::string_view name) {
    return look(hubCopyKey("fail.nameTaken.detail"), {text(name)});
}
// As in `cardRefusedCopyDetail`, the flag only picks between two keys. True selects
// "fail.onceChangeableCopy.detail", for a copy that could be changed before, and false the text
// for one that still can be.
std::string failChangeableCopyDetail(std::string_view name, bool couldBefore) {
    return look(
        couldBefore ? hubCopyKey("fail.onceChangeableCopy.detail") : hubCopyKey("fail.changeableCopy.detail"),
        {text(name)});
}
std::string failSharedRootDetail(const std::filesystem::path& folder) {
    return look(hubCopyKey("fail.sharedRoot.detail"), {folderText(folder)});
}
std::string failRootNotAnsweringDetail(const std::filesystem::path& folder) {
    return look(hubCopyKey("fail.rootNotAnswering.detail"), {folderText(folder)});
}
std::string failRemoveNotAnsweringDetail(std::string_view name, const std::filesystem::path& folder) {
    return look(hubCopyKey("fail.removeNotAnswering.detail"), {text(name), folderText(folder)});
}
std::string failNameNotAnsweringDetail(std::string_view name) {
    return look(hubCopyKey("fail.nameNotAnswering.detail"), {text(name)});
}
std::string lookupUnansweredDetail(const std::filesystem::path& folder) {
    return look(hubCopyKey("lookup.unanswered.detail"), {folderText(folder)});
}
std::string failVerifyDetail(std::string_view name, std::string_view supportEmail) {
    return look(hubCopyKey("fail.verify.detail"), {text(name), text(supportEmail)});
}
// The minimum is a number while `thisMac` is text, so the list mixes both types; the order is
// name, minimum, then this machine's version.
std::string failTooOldDetail(std::string_view name, std::int64_t minimumMajor, std::string_view thisMac) {
    return look(hubCopyKey("fail.tooOld.detail"), {text(name), minimumMajor, text(thisMac)});
}
std::string failOlderDetail(std::string_view name) {
    return look(hubCopyKey("fail.older.detail"), {text(name)});
}
std::string failNotOursDetail(std::string_view name) {
    return look(hubCopyKey("fail.notOurs.detail"), {text(name)});
}
std::string failDidNotQuit(std::string_view name) {
    return look(hubCopyKey("fail.didNotQuit"), {text(name)});
}
std::string failTrashDetail(std::string_view name) {
    return look(hubCopyKey("fail.trash.detail"), {text(name)});
}
// The name is passed as two values here too, as in `hubReopenByHandDetail`.
std::string failUpdateDetail(std::string_view name) {
    return look(hubCopyKey("fail.update.detail"), {text(name), text(name)});
}
std::string failUpdatingElsewhereDetail(std::string_view name) {
    return look(hubCopyKey("fail.updatingElsewhere.detail"), {text(name)});
}

// Zero is tested first, so header(0, 0) gives "header.none" although nothing is missing.
// header(12, 5) gives "header.some" with 5, and header(12, 12) gives "header.all". A count of
// installed apps above the total also ends at "header.all".
std::string header(std::int64_t total, std::int64_t installed) {
    if (installed == 0) return look(hubCopyKey("header.none"));
    if (installed < total) return look(hubCopyKey("header.some"), {installed});
    return look(hubCopyKey("header.all"));
}
// With no updates the label has no number at all, instead of showing a 0; filterUpdates(3) uses
// the counted key with 3.
std::string filterUpdates(std::int64_t count) {
    if (count == 0) return look(hubCopyKey("filter.updates"));
    return look(hubCopyKey("filter.updatesCount"), {count});
}

// `verb` is text that was already looked up, such as the result of `barVerbDownloading`; it is
// inserted as it is and not treated as a key.
std::string barInstallingOf(std::int64_t position, std::int64_t total, std::string_view name,
                            std::string_view verb) {
    return look(hubCopyKey("bar.installingOf"), {position, total, text(name), text(verb)});
}
// Here the name comes before the two numbers, while `barInstallingOf` has it after them. In both
// functions the value list follows the parameters.
std::string barUpdatingOf(std::string_view name, std::int64_t position, std::int64_t total) {
    return look(hubCopyKey("bar.updatingOf"), {text(name), position, total});
}
std::string barInstallAllSize(std::string_view size) {
    return look(hubCopyKey("bar.installAllSize"), {text(size)});
}
std::string barMenuBarInstalled(std::string_view name) {
    return look(hubCopyKey("bar.menuBarInstalled"), {text(name)});
}
std::string barMenuBar(std::string_view name) {
    return look(hubCopyKey("bar.menuBar"), {text(name)});
}
std::string barRemoved(std::string_view name) {
    return look(hubCopyKey("bar.removed"), {text(name)});
}
// Sums up a finished run in one sentence, or in two when something failed. barDone(4, 1, true)
// joins "bar.doneFailed.one" with 4 and "bar.failedOffline"; barDone(0, 2, false) joins
// "bar.failedOnly" with 2 and "bar.failedWhy".
std::string barDone(std::int64_t installed, std::int64_t failed, bool offline) {
    // Without failures `offline` plays no part. A single install has a key without a number; every
    // other count, 0 included, goes into "bar.done".
    if (failed == 0) {
        if (installed == 1) return look(hubCopyKey("bar.done.one"));
        return look(hubCopyKey("bar.done"), {installed});
    }
    // Each sentence is looked up by itself, so a translation never has to join them.
    std::string first;
    // Tested before the number of failures, so barDone(0, 1, false) says "bar.failedOnly" with 1
    // instead of speaking of installs that did not happen. The middle branch passes only
    // `installed`, since its key already stands for exactly one failure.
    if (installed == 0) {
        first = look(hubCopyKey("bar.failedOnly"), {failed});
    } else if (failed == 1) {
        first = look(hubCopyKey("bar.doneFailed.one"), {installed});
    } else {
        first = look(hubCopyKey("bar.doneFailed"), {installed, failed});
    }
    std::string second;
    // Being offline outranks the count: one failure and several then share the same explanation.
    // The number matters only for the two "bar.failedWhy" keys.
    if (offline) {
        second = look(hubCopyKey("bar.failedOffline"));
    } else if (failed == 1) {
        second = look(hubCopyKey("bar.failedWhy.one"));
    } else {
        second = look(hubCopyKey("bar.failedWhy"));
    }
    // The separating space is added here, so neither sentence has to carry one of its own.
    return first + " " + second;
}

std::string emptyUpdatesChecked(std::string_view time) {
    return look(hubCopyKey("empty.updates.checked"), {text(time)});
}

// Has no special case for 0 or 1: buttonUpdateAll(1) uses the same key with 1, and
// `buttonTryAgainAll` works alike. A caller that wants other wording for one app has to choose
// another function.
std::string buttonUpdateAll(std::int64_t count) {
    return look(hubCopyKey("button.updateAll"), {count});
}
std::string buttonTryAgainAll(std::int64_t count) {
    return look(hubCopyKey("button.tryAgainAll"), {count});
}
std::string buttonOpenNamed(std::string_view name) {
    return look(hubCopyKey("button.openNamed"), {text(name)});
}

// One update has its own key without a number; 0 would go to the plural key, so the wording for no
// updates is a separate function, `menubarUpToDate`.
std::string menubarUpdatesReady(std::int64_t count) {
    if (count == 1) return look(hubCopyKey("menubar.updateReady"));
    return look(hubCopyKey("menubar.updatesReady"), {count});
}

std::string factMacOS(std::int64_t major) {
    return look(hubCopyKey("fact.macOS"), {major});
}

std::string detailMoreAbout(std::string_view name) {
    return look(hubCopyKey("detail.moreAbout"), {text(name)});
}
std::string detailAnotherCopy(std::string_view place) {
    return look(hubCopyKey("detail.anotherCopy"), {text(place)});
}

// Words the folder that holds the app, not the app itself. Folders are compared as text: symbolic
// links are not followed and ".." is not resolved, so another spelling of a known folder falls
// through to the last line. With app "/home/me/Downloads/Foo.app" and downloads
// "/home/me/Downloads/", both sides become "/home/me/Downloads" and "place.downloads" is chosen.
std::string place(const std::filesystem::path& app, const std::filesystem::path& home,
                  const std::filesystem::path& downloads, const std::filesystem::path& desktop) {
    // "/opt/Foo.app/" ends in an empty component, so its parent would be the bundle itself. Going
    // up once beforehand gives "/opt/Foo.app", whose parent "/opt" is the folder wanted.
    auto copy = app;
    if (!copy.has_filename() && copy.has_parent_path()) copy = copy.parent_path();
    const auto folder = folderText(copy.parent_path());
    // Trimmed as well, so a home given as "/home/me/" still compares equal and does not double the
    // separator when "/Applications" is appended below.
    const auto homeText = folderText(home);
    // A user-dirs folder switched off points at the home folder, which is no Downloads or Desktop.
    if (folder != homeText && folder == folderText(downloads)) return look(hubCopyKey("place.downloads"));
    // Tested after Downloads, so if both settings name the same folder, the answer is Downloads.
    if (folder != homeText && folder == folderText(desktop)) return look(hubCopyKey("place.desktop"));
    // The full path tells the two Applications folders apart: "/home/me/Applications" matches here
    // and "/Applications" on the next line. A Downloads or Desktop setting that points at one of
    // them wins, as it was tested earlier.
    if (folder == homeText + "/Applications") return look(hubCopyKey("place.homeApplications"));
    if (folder == "/Applications") return look(hubCopyKey("place.applications"));
    // Only the last component is shown, so an app in "/opt/tools" gives "tools". An app directly
    // in the home folder also ends here, under that folder's own name.
    return look(hubCopyKey("place.folder"), {std::filesystem::path(folder).filename().string()});
}
// Asks for the three folders anew at each call and leaves the decision to the other overload,
// which takes them as arguments and so can be run with chosen paths.
std::string place(const std::filesystem::path& app) {
    return place(app, platform::homeFolder(), platform::xdgDownloadDir(), platform::xdgDesktopDir());
}

// Returns title and detail together, in that order. The detail takes the other copy's place, its
// version, then the place of the kept copy; all are plain text, so a swap of the two places would
// compile and point the user at the wrong copy.
Line otherCopy(std::string_view name, std::string_view otherPlace, std::string_view otherVersion,
               std::string_view keptPlace) {
    return {look(hubCopyKey("otherCopy.title"), {text(name)}),
            look(hubCopyKey("otherCopy.detail"), {text(otherPlace), text(otherVersion), text(keptPlace)})};
}
std::string otherCopyTrashed(std::string_view name) {
    return look(hubCopyKey("otherCopy.trashed"), {text(name)});
}

// `gone` picks the key, and both texts take name and place in the same order. Inside this function
// the parameter hides the `place` functions, so the wording has to be worked out by the caller.
std::string openRefused(std::string_view name, std::string_view place, bool gone) {
    return look(gone ? hubCopyKey("open.gone") : hubCopyKey("open.refused"), {text(name), text(place)});
}
std::string openOthersCanChange(std::string_view name, std::string_view place) {
    return look(hubCopyKey("open.othersCanChange"), {text(name), text(place)});
}
std::string openOthersCouldChange(std::string_view name, std::string_view place) {
    return look(hubCopyKey("open.othersCouldChange"), {text(name), text(place)});
}
// Takes a path and shows it in full, where the functions around it take place wording that is
// already finished.
std::string openUnanswered(std::string_view name, const std::filesystem::path& folder) {
    return look(hubCopyKey("open.unanswered"), {text(name), folderText(folder)});
}
std::string openHeldForWriting(std::string_view name, std::string_view place) {
    return look(hubCopyKey("open.heldForWriting"), {text(name), text(place)});
}
std::string openBusy(std::string_view name) {
    return look(hubCopyKey("open.busy"), {text(name)});
}
// The update texts repeat the open ones under "update." keys with the same values, so a change to
// an "open." text leaves its counterpart as it was.
std::string updateRefused(std::string_view name, std::string_view place, bool gone) {
    return look(gone ? hubCopyKey("update.gone") : hubCopyKey("update.refused"), {text(name), text(place)});
}
std::string updateOthersCanChange(std::string_view name, std::string_view place) {
    return look(hubCopyKey("update.othersCanChange"), {text(name), text(place)});
}
std::string updateOthersCouldChange(std::string_view name, std::string_view place) {
    return look(hubCopyKey("update.othersCouldChange"), {text(name), text(place)});
}
std::string updateUnanswered(std::string_view name, const std::filesystem::path& folder) {
    return look(hubCopyKey("update.unanswered"), {text(name), folderText(folder)});
}

std::string updateHeldForWriting(std::string_view name, std::string_view place) {
    return look(hubCopyKey("update.heldForWriting"), {text(name), text(place)});
}

// Goes together with `confirmTrashButton`: both must get the same `running`, or the question and
// its button would disagree on whether the app is quit first.
std::string confirmRemove(std::string_view name, bool running) {
    return look(running ? hubCopyKey("confirm.removeRunning") : hubCopyKey("confirm.remove"), {text(name)});
}
std::string confirmTrashButton(bool running) {
    return look(running ? hubCopyKey("confirm.quitAndTrash") : hubCopyKey("confirm.moveToTrash"));
}
std::string confirmUpdateRunning(std::string_view name) {
    return look(hubCopyKey("confirm.updateRunning"), {text(name)});
}
// One running app has a key without a number; any other count, 0 included, is passed to the plural
// key.
std::string confirmUpdateAllRunning(std::int64_t count) {
    if (count == 1) return look(hubCopyKey("confirm.updateAllRunning.one"));
    return look(hubCopyKey("confirm.updateAllRunning"), {count});
}
// The names are joined into one value by `Formatting::list`, so the text takes a single string
// however many apps there are. An empty span has no wording of its own here.
std::string confirmUpdateAllRunningMessage(std::span<const std::string> names) {
    return look(hubCopyKey("confirm.updateAllRunningMessage"), {Formatting::list(names)});
}
// Follows the same rule as `confirmUpdateAllRunning`: 1 selects the ".one" key, and other counts
// go in as a number.
std::string confirmQuitMessage(std::int64_t count) {
    if (count == 1) return look(hubCopyKey("confirm.quitMessage.one"));
    return look(hubCopyKey("confirm.quitMessage"), {count});
}

std::string axOpen(std::string_view name) {
    return look(hubCopyKey("ax.open"), {text(name)});
}
std::string axInstall(std::string_view name) {
    return look(hubCopyKey("ax.install"), {text(name)});
}
std::string axStop(std::string_view name) {
    return look(hubCopyKey("ax.stop"), {text(name)});
}
std::string axTryAgain(std::string_view name) {
    return look(hubCopyKey("ax.tryAgain"), {text(name)});
}
// Only the new version is spoken of, unlike `cardUpdateReady`, which also takes the installed one.
std::string axUpdate(std::string_view name, std::string_view newVersion) {
    return look(hubCopyKey("ax.update"), {text(name), text(newVersion)});
}
std::string axPercent(std::int64_t percent) {
    return look(hubCopyKey("ax.percent"), {percent});
}
std::string axInstalled(std::string_view name) {
    return look(hubCopyKey("ax.installed"), {text(name)});
}
// `failureTitle` is a finished text, for example the result of `failDownload`, and is inserted
// without another lookup.
std::string axFailed(std::string_view name, std::string_view failureTitle) {
    return look(hubCopyKey("ax.failed"), {text(name), text(failureTitle)});
}

std::string intentNotInBox(std::string_view name) {
    return look(hubCopyKey("intent.notInBox"), {text(name)});
}
std::string intentNotInstalled(std::string_view name) {
    return look(hubCopyKey("intent.notInstalled"), {text(name)});
}
std::string intentNotOpened(std::string_view name) {
    return look(hubCopyKey("intent.notOpened"), {text(name)});
}
// No names gives "intent.upToDate". One name goes alone into "intent.updateReady"; three names go
// into "intent.updatesReady" as the number 3 followed by the joined list.
std::string intentUpdates(std::span<const std::string> names) {
    if (names.empty()) return look(hubCopyKey("intent.upToDate"));
    // Joined only after the empty case has returned. The list is moved out on whichever of the two
    // returns is taken, so it must not be read after that.
    auto list = Formatting::list(names);
    if (names.size() == 1) return look(hubCopyKey("intent.updateReady"), {std::move(list)});
    // size() is unsigned, so it is cast to the signed 64-bit type in which the other counts are
    // passed.
    return look(hubCopyKey("intent.updatesReady"),
                {static_cast<std::int64_t>(names.size()), std::move(list)});
}

std::string settingsShowInMenuBarNote(bool on) {
    return look(on ? hubCopyKey("settings.showInMenuBarOn") : hubCopyKey("settings.showInMenuBarOff"));
}

std::string notifyUpdateReady(std::string_view name, std::string_view newVersion) {
    return look(hubCopyKey("notify.updateReady"), {text(name), text(newVersion)});
}

}  // namespace Porvalis

namespace WhatsNew {

// The number is passed as it is: daysAgo(1) still uses "whatsNew.daysAgo" with 1. Choosing `today`
// or `yesterday` for 0 or 1 is up to the caller.
std::string daysAgo(std::int64_t days) {
    return look(hubCopyKey("whatsNew.daysAgo"), {days});
}
// Likewise makes no exception for 1; the wording for a single week is the separate `weekAgo`.
std::string weeksAgo(std::int64_t weeks) {
    return look(hubCopyKey("whatsNew.weeksAgo"), {weeks});
}
std::string youHave(std::string_view installedVersion) {
    return look(hubCopyKey("whatsNew.youHave"), {text(installedVersion)});
}
std::string ready() {
    return look(hubCopyKey("whatsNew.ready"));
}
std::string installed() {
    return look(hubCopyKey("whatsNew.installed"));
}
std::string today() {
    return look(hubCopyKey("whatsNew.today"));
}
std::string yesterday() {
    return look(hubCopyKey("whatsNew.yesterday"));
}
std::string weekAgo() {
    return look(hubCopyKey("whatsNew.weekAgo"));
}
std::string title() {
    return look(hubCopyKey("whatsNew.title"));
}
std::string history() {
    return look(hubCopyKey("whatsNew.history"));
}
std::string showLess() {
    return look(hubCopyKey("whatsNew.showLess"));
}
std::string more() {
    return look(hubCopyKey("whatsNew.more"));
}
// Has its own key, so this label can differ from `buttonUpdate` even where both stand for an
// update.
std::string update() {
    return look(hubCopyKey("whatsNew.update"));
}
std::string older() {
    return look(hubCopyKey("whatsNew.older"));
}
std::string inPorvalis() {
    return look(hubCopyKey("whatsNew.inPorvalis"));
}

}  // namespace WhatsNew

}  // namespace kestrin::Copy
