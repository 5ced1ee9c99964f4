/*
 * Pairs each text key with its English default at compile time and resolves a key to its pair
 * while the program is being built. hubCopyKey() scans the constant array hubCopyKeys and hands
 * back a reference into it, so a lookup leaves no search and no failure path for run time. The
 * array is the only state and nothing changes it, so no order of calls matters. Defaults hold %lld
 * for a number, %@ for a text and %% for a percent sign, so an edit has to keep the placeholders
 * in step with the arguments. Singular forms such as confirm.quitMessage.one have their own key
 * and spell out the 1.
 */
#pragma once
#include <array>
#include <string_view>

#include "KestrinKit/Text/CopyKeys.h"

namespace porvalis {

// Every key of the hub's string table with its English default. Accessors name their key through
// hubCopyKey(), so a key that is not listed here does not compile, and the tests hold this list
// against the shipped table.
inline constexpr std::array hubCopyKeys{
    kestrin::CopyKey{"whatsNew.ready", "Ready to install"},
    kestrin::CopyKey{"whatsNew.installed", "Installed"},
    kestrin::CopyKey{"whatsNew.today", "Today"},
    kestrin::CopyKey{"whatsNew.yesterday", "Yesterday"},
    kestrin::CopyKey{"whatsNew.daysAgo", "%lld days ago"},
    kestrin::CopyKey{"whatsNew.weekAgo", "1 week ago"},
    kestrin::CopyKey{"whatsNew.weeksAgo", "%lld weeks ago"},
    kestrin::CopyKey{"whatsNew.youHave", "You have %@."},
    kestrin::CopyKey{"whatsNew.title", "What's New"},
    kestrin::CopyKey{"whatsNew.history", "Version History"},
    kestrin::CopyKey{"whatsNew.showLess", "Show Less"},
    kestrin::CopyKey{"whatsNew.more", "More"},
    kestrin::CopyKey{"whatsNew.update", "Update"},
    kestrin::CopyKey{"whatsNew.older", "Older versions on the website"},
    kestrin::CopyKey{"whatsNew.inPorvalis", "What's New in Porvalis"},
    kestrin::CopyKey{"card.moving", "Moving to the Trash"},
    kestrin::CopyKey{"card.waiting", "Waiting"},
    kestrin::CopyKey{"card.checking", "Checking"},
    kestrin::CopyKey{"card.installing", "Installing"},
    kestrin::CopyKey{"card.comingSoon", "Coming soon"},
    kestrin::CopyKey{"card.notInstalled", "Not installed"},
    kestrin::CopyKey{"card.unreadableCopy.detail",
                     "The copy in %@ can't be read, so Porvalis can't tell which app it is, and an install "
                     "would find its name taken. Move that copy to the Trash and install the app again."},
    kestrin::CopyKey{"card.changedCopy.detail",
                     "The copy in %@ was changed after its maker signed it, so it may not be safe. Move "
                     "that copy to the Trash and install the app again."},
    kestrin::CopyKey{
        "card.refusedCopy.detail",
        "Other users can change the copy in %@, so it may not be safe, and a copy made of it is no "
        "safer. Move that copy to the Trash and install the app again."},
    kestrin::CopyKey{
        "card.refusedCopyBefore.detail",
        "Other users could change the copy in %@ before, so it may have been changed. It stays refused "
        "now that they can't, and a copy made of it is no safer. Move that copy to the Trash and "
        "install the app again."},
    kestrin::CopyKey{"card.heldCopy.detail",
                     "Another program holds the copy in %@ open for writing, so it may change while it "
                     "runs. Quit that program, or move that copy to the Trash and install the app again."},
    kestrin::CopyKey{"card.installedVersion", "Installed. Version %@."},
    kestrin::CopyKey{"card.downloading", "Downloading %lld%%"},
    kestrin::CopyKey{"card.updating", "Updating %lld%%"},
    kestrin::CopyKey{"card.needsMacOS", "Needs macOS %lld or later"},
    kestrin::CopyKey{"card.updateReady", "Version %@. %@ is ready."},
    kestrin::CopyKey{"card.version", "Version %@"},
    kestrin::CopyKey{"card.running", "Version %@. Running."},
    kestrin::CopyKey{"card.runningMenuBar", "Version %@. Running in your menu bar."},
    kestrin::CopyKey{"card.unanswered", "“%@” doesn't answer"},
    kestrin::CopyKey{"card.unanswered.detail",
                     "Porvalis can't read %@: the folder “%@” doesn't answer. Try again when it answers."},
    kestrin::CopyKey{"fail.leftAlone.detail", "A newer version is already installed, so it was left alone."},
    kestrin::CopyKey{"fail.download", "Couldn't download"},
    kestrin::CopyKey{"fail.offline.detail",
                     "The download didn't finish. Check your internet connection, then try again."},
    kestrin::CopyKey{"fail.server.detail",
                     "The download isn't available right now. Try again in a few minutes."},
    kestrin::CopyKey{
        "fail.slow.detail",
        "The server is answering too slowly, so the download didn't finish. Try again in a few minutes."},
    kestrin::CopyKey{"fail.damaged", "Download was damaged"},
    kestrin::CopyKey{
        "fail.damaged.detail",
        "The file that arrived doesn't match what we published, so it wasn't installed. Try again."},
    kestrin::CopyKey{"fail.space", "Not enough space"},
    kestrin::CopyKey{"fail.space.detail",
                     "%@ needs about %@ free to install. Free up some space, then try again."},
    kestrin::CopyKey{"fail.install", "Couldn't install"},
    kestrin::CopyKey{
        "fail.writable.detail",
        "Porvalis can't write to your Applications folder. Check the folder's permissions, then try again."},
    kestrin::CopyKey{
        "fail.sharedRoot.detail",
        "Porvalis can't install into “%@”, because other users can change that folder or one it "
        "is in. Make them yours alone, so only you can change them, then try again. Apps already in "
        "it may have been changed by others: move them to the Trash, then install them again."},
    kestrin::CopyKey{"fail.changeableCopy.detail",
                     "The copy of %@ already in your Applications folder can be changed by other users, so "
                     "Porvalis doesn't use it. Move that copy to the Trash, then try again."},
    kestrin::CopyKey{
        "fail.onceChangeableCopy.detail",
        "Other users could change the copy of %@ already in your Applications folder before, so it may "
        "have been changed, and Porvalis doesn't use it now that they can't. Move that copy to the "
        "Trash, then try again."},
    kestrin::CopyKey{
        "fail.nameTaken.detail",
        "Something else named %@ is already in your Applications folder. Move it, then try again."},
    kestrin::CopyKey{"fail.verify", "Couldn't be verified"},
    kestrin::CopyKey{"fail.verify.detail",
                     "This copy of %@ couldn't be verified as ours, so it wasn't installed. Nothing on your "
                     "computer was changed. If it happens again, write to %@."},
    kestrin::CopyKey{"fail.tooOld.detail", "%@ needs macOS %lld or later. This computer has macOS %@."},
    kestrin::CopyKey{"fail.older.detail",
                     "An older version of %@ is installed. Check for updates to bring it up to date."},
    kestrin::CopyKey{"fail.remove", "Couldn't remove"},
    kestrin::CopyKey{"fail.notOurs.detail",
                     "This copy of %@ couldn't be verified as ours, so Porvalis left it where it is."},
    kestrin::CopyKey{"fail.didNotQuit", "%@ didn't quit. Quit it yourself, then try again."},
    kestrin::CopyKey{"fail.trash.detail",
                     "%@ couldn't be moved to the Trash. Quit it and try again, or drag it to the Trash in "
                     "your file manager."},
    kestrin::CopyKey{"fail.update", "Couldn't update"},
    kestrin::CopyKey{
        "fail.update.detail",
        "The update didn't finish. %@ is unchanged. Try again, or open %@ and choose Check for Updates."},
    kestrin::CopyKey{"fail.updatingElsewhere", "Updating"},
    kestrin::CopyKey{"fail.updatingElsewhere.detail", "%@ is already updating itself."},
    kestrin::CopyKey{"fail.removeNotAnswering.detail",
                     "Porvalis can't move %@ to the Trash, because the folder “%@” doesn't answer. Check the "
                     "connection to it, then try again once it answers."},
    kestrin::CopyKey{"fail.rootNotAnswering.detail",
                     "Porvalis can't install into “%@”, because that folder doesn't answer. Check the "
                     "connection to it, then try again once it answers."},
    kestrin::CopyKey{"fail.nameNotAnswering.detail",
                     "Something named %@ in your Applications folder doesn't answer. Check the connection to "
                     "it, then try again once it answers."},
    kestrin::CopyKey{"lookup.unanswered.detail",
                     "Porvalis can't look in the folder “%@” for other copies of the apps. Try again when it "
                     "answers."},
    kestrin::CopyKey{"header.none", "No apps installed yet."},
    kestrin::CopyKey{"header.some", "%lld installed."},
    kestrin::CopyKey{"header.all", "All installed."},
    kestrin::CopyKey{"filter.title", "Show"},
    kestrin::CopyKey{"filter.all", "All"},
    kestrin::CopyKey{"filter.installed", "Installed"},
    kestrin::CopyKey{"filter.updatesCount", "Updates %lld"},
    kestrin::CopyKey{"filter.updates", "Updates"},
    kestrin::CopyKey{"bar.installingOf", "Installing %lld of %lld. %@ is %@."},
    kestrin::CopyKey{"bar.verb.downloading", "downloading"},
    kestrin::CopyKey{"bar.verb.checking", "being checked"},
    kestrin::CopyKey{"bar.verb.installing", "installing"},
    kestrin::CopyKey{"bar.verb.waiting", "waiting"},
    kestrin::CopyKey{"bar.updatingOf", "Updating %@, %lld of %lld."},
    kestrin::CopyKey{"bar.checkFailed", "Couldn't check for updates. Your computer seems to be offline."},
    kestrin::CopyKey{
        "bar.checkSlow",
        "Couldn't check for updates. The server is answering too slowly; try again in a few minutes."},
    kestrin::CopyKey{"bar.allCurrent", "Every app is installed and up to date."},
    kestrin::CopyKey{"bar.home", "Apps install to the Applications folder in your home folder."},
    kestrin::CopyKey{"bar.applications", "Apps install to your Applications folder."},
    kestrin::CopyKey{"bar.installAllSize", "Installing them all takes about %@."},
    kestrin::CopyKey{"bar.menuBarInstalled",
                     "%@ is installed. Open it, then look for its icon in the menu bar."},
    kestrin::CopyKey{"bar.menuBar", "%@ is running. Look for its icon in the menu bar, top right."},
    kestrin::CopyKey{"bar.removed", "%@ is in the Trash. Its settings stay on your computer."},
    kestrin::CopyKey{"bar.done.one", "1 app installed. Click Open to start it."},
    kestrin::CopyKey{"bar.done", "%lld apps installed. Click Open on each to start it."},
    kestrin::CopyKey{"bar.doneFailed.one", "%lld installed. 1 didn't finish."},
    kestrin::CopyKey{"bar.doneFailed", "%lld installed. %lld didn't finish."},
    kestrin::CopyKey{"bar.failedOnly", "%lld didn't finish."},
    kestrin::CopyKey{"bar.failedOffline", "Your computer seems to be offline."},
    kestrin::CopyKey{"bar.failedWhy.one", "Its card says why."},
    kestrin::CopyKey{"bar.failedWhy", "Each card says why."},
    kestrin::CopyKey{"banner.newer", "A newer Porvalis is available."},
    kestrin::CopyKey{"banner.update", "Update Porvalis"},
    kestrin::CopyKey{"hub.line",
                     "The app that installs and updates the others. It reopens after its update."},
    kestrin::CopyKey{"hub.reopenByHand", "Update Installed"},
    kestrin::CopyKey{"hub.reopenByHand.detail",
                     "%@ is updated, but it couldn't reopen by itself. Quit %@, then open it again to use "
                     "the new version."},
    kestrin::CopyKey{"back", "Back to all apps"},
    kestrin::CopyKey{"empty.installed.title", "Nothing installed yet."},
    kestrin::CopyKey{"empty.installed.detail", "Install 1 app, or all of them at once."},
    kestrin::CopyKey{"empty.updates.title", "Everything is up to date."},
    kestrin::CopyKey{"empty.updates.checked", "Checked at %@."},
    kestrin::CopyKey{"empty.updates.checking", "Checking for updates…"},
    kestrin::CopyKey{"empty.updates.checkingLine", "Porvalis asks each app's own update feed."},
    kestrin::CopyKey{"empty.updates.failed", "Couldn't check for updates."},
    kestrin::CopyKey{"empty.updates.offline", "Your computer seems to be offline."},
    kestrin::CopyKey{"empty.updates.slow", "The server is answering too slowly. Try again in a few minutes."},
    kestrin::CopyKey{"button.install", "Install"},
    kestrin::CopyKey{"button.open", "Open"},
    kestrin::CopyKey{"button.update", "Update"},
    kestrin::CopyKey{"button.tryAgain", "Try Again"},
    kestrin::CopyKey{"button.stop", "Stop"},
    kestrin::CopyKey{"button.showInFinder", "Show in Folder"},
    kestrin::CopyKey{"button.remove", "Remove…"},
    kestrin::CopyKey{"button.more", "More"},
    kestrin::CopyKey{"button.showAll", "Show All"},
    kestrin::CopyKey{"button.checkAgain", "Check Again"},
    kestrin::CopyKey{"button.stopAll", "Stop All"},
    kestrin::CopyKey{"button.updateAll", "Update All (%lld)"},
    kestrin::CopyKey{"button.installAll", "Install All"},
    kestrin::CopyKey{"button.tryAgainAll", "Try Again (%lld)"},
    kestrin::CopyKey{"button.openNamed", "Open %@"},
    kestrin::CopyKey{"menu.updateAll", "Update All"},
    kestrin::CopyKey{"menu.installAll", "Install All"},
    kestrin::CopyKey{"menu.checkAppUpdates", "Check for App Updates"},
    kestrin::CopyKey{"menu.website", "Porvalis Website"},
    kestrin::CopyKey{"menu.support", "Write to Support"},
    kestrin::CopyKey{"menu.back", "Back"},
    kestrin::CopyKey{"menubar.open", "Open Porvalis"},
    kestrin::CopyKey{"menubar.installed", "Installed"},
    kestrin::CopyKey{"menubar.check", "Check for Updates"},
    kestrin::CopyKey{"menubar.rowUpdate", "Update ready"},
    kestrin::CopyKey{"menubar.rowUpdating", "Updating"},
    kestrin::CopyKey{"menubar.upToDate", "All apps are up to date"},
    kestrin::CopyKey{"menubar.updateReady", "1 update ready"},
    kestrin::CopyKey{"menubar.updatesReady", "%lld updates ready"},
    kestrin::CopyKey{"fact.version", "Version"},
    kestrin::CopyKey{"fact.size", "Size"},
    kestrin::CopyKey{"fact.needs", "Needs"},
    kestrin::CopyKey{"fact.runs", "Runs"},
    kestrin::CopyKey{"fact.notPublished", "Not yet"},
    kestrin::CopyKey{"fact.macOS", "macOS %lld or later"},
    kestrin::CopyKey{"fact.menuBar", "In your menu bar"},
    kestrin::CopyKey{"fact.window", "In a window"},
    kestrin::CopyKey{"detail.whatItDoes", "What it does"},
    kestrin::CopyKey{"detail.screenshots", "Screenshots"},
    kestrin::CopyKey{"detail.moreAbout", "More about %@"},
    kestrin::CopyKey{"detail.anotherCopy", "Another copy is in %@."},
    kestrin::CopyKey{"detail.showThatCopy", "Show That Copy in Folder"},
    kestrin::CopyKey{"detail.closeShot", "Close"},
    kestrin::CopyKey{"place.downloads", "your Downloads folder"},
    kestrin::CopyKey{"place.desktop", "your Desktop folder"},
    kestrin::CopyKey{"place.homeApplications", "the Applications folder in your home folder"},
    kestrin::CopyKey{"place.applications", "your Applications folder"},
    kestrin::CopyKey{"place.folder", "the folder %@"},
    kestrin::CopyKey{"otherCopy.title", "%@ is on this computer twice"},
    kestrin::CopyKey{
        "otherCopy.detail",
        "The copy in %@ is version %@ and doesn't get updates. Porvalis keeps the copy in %@ up to date."},
    kestrin::CopyKey{"otherCopy.trash", "Move Other Copy to Trash"},
    kestrin::CopyKey{"otherCopy.refused",
                     "Porvalis couldn't move it. Drag it to the Trash in your file manager."},
    kestrin::CopyKey{"otherCopy.trashed", "The other copy of %@ is in the Trash."},
    kestrin::CopyKey{"open.refused",
                     "Porvalis didn't open %@: the copy in %@ was changed after its maker signed it, so it "
                     "may not be safe. Move that copy to the Trash and install the app again."},
    kestrin::CopyKey{"open.gone", "Porvalis didn't open %@: the copy in %@ isn't there anymore."},
    kestrin::CopyKey{"open.heldForWriting",
                     "Porvalis didn't open %@: another program holds the copy in %@ open for writing, so it "
                     "may change while it runs. Quit that program, or move that copy to the Trash and "
                     "install the app again."},
    kestrin::CopyKey{
        "open.othersCanChange",
        "Porvalis didn't open %@: other users can change the copy in %@, so it may not be safe, and a "
        "copy made of it is no safer. Move that copy to the Trash and install the app again."},
    kestrin::CopyKey{
        "open.othersCouldChange",
        "Porvalis didn't open %@: other users could change the copy in %@ before, so it may have been "
        "changed. It stays refused now that they can't, and a copy made of it is no safer. Move that "
        "copy to the Trash and install the app again."},
    kestrin::CopyKey{"open.unanswered",
                     "Porvalis didn't open %@: the folder “%@” doesn't answer. Try again when it answers."},
    kestrin::CopyKey{"open.busy",
                     "Porvalis didn't open %@: its program is busy, as another program is still writing it. "
                     "Try again when that one is done."},
    kestrin::CopyKey{"update.refused",
                     "Porvalis didn't update %@: the copy in %@ was changed after its maker signed it, so "
                     "it may not be safe. Move that copy to the Trash and install the app again."},
    kestrin::CopyKey{"update.gone", "Porvalis didn't update %@: the copy in %@ isn't there anymore."},
    kestrin::CopyKey{"update.heldForWriting",
                     "Porvalis didn't update %@: another program holds the copy in %@ open for writing, so "
                     "it may change while it runs. Quit that program, or move that copy to the Trash and "
                     "install the app again."},
    kestrin::CopyKey{
        "update.othersCanChange",
        "Porvalis didn't update %@: other users can change the copy in %@, so it may not be safe, and "
        "a copy made of it is no safer. Move that copy to the Trash and install the app again."},
    kestrin::CopyKey{
        "update.othersCouldChange",
        "Porvalis didn't update %@: other users could change the copy in %@ before, so it may have "
        "been changed. It stays refused now that they can't, and a copy made of it is no safer. Move "
        "that copy to the Trash and install the app again."},
    kestrin::CopyKey{"update.unanswered",
                     "Porvalis didn't update %@: the folder “%@” doesn't answer. Try again when it answers."},
    kestrin::CopyKey{"confirm.remove", "Move %@ to the Trash?"},
    kestrin::CopyKey{"confirm.removeRunning", "Quit %@ and move it to the Trash?"},
    kestrin::CopyKey{"confirm.removeMessage",
                     "Its settings and files stay on your computer. You can install it again at any time."},
    kestrin::CopyKey{"confirm.moveToTrash", "Move to Trash"},
    kestrin::CopyKey{"confirm.quitAndTrash", "Quit and Move to Trash"},
    kestrin::CopyKey{"confirm.updateRunning", "Quit %@ to update it?"},
    kestrin::CopyKey{"confirm.updateRunningMessage",
                     "It opens again when the update is done. Save your work first."},
    kestrin::CopyKey{"confirm.quitAndUpdate", "Quit and Update"},
    kestrin::CopyKey{"confirm.notNow", "Not Now"},
    kestrin::CopyKey{"confirm.updateAllRunning.one", "Quit 1 app to update it?"},
    kestrin::CopyKey{"confirm.updateAllRunning", "Quit %lld apps to update them?"},
    kestrin::CopyKey{"confirm.updateAllRunningMessage",
                     "%@ open again when the updates are done. Save your work first."},
    kestrin::CopyKey{"confirm.updateOthers", "Update the Others"},
    kestrin::CopyKey{"confirm.cancel", "Cancel"},
    kestrin::CopyKey{"confirm.quit", "Stop installing and quit?"},
    kestrin::CopyKey{"confirm.quitMessage.one", "1 app hasn't finished. You can install it next time."},
    kestrin::CopyKey{"confirm.quitMessage", "%lld apps haven't finished. You can install them next time."},
    kestrin::CopyKey{"confirm.stopAndQuit", "Stop and Quit"},
    kestrin::CopyKey{"confirm.keepInstalling", "Keep Installing"},
    kestrin::CopyKey{"ax.opensDetails", "Opens details"},
    kestrin::CopyKey{"ax.open", "Open %@"},
    kestrin::CopyKey{"ax.install", "Install %@"},
    kestrin::CopyKey{"ax.stop", "Stop installing %@"},
    kestrin::CopyKey{"ax.tryAgain", "Try installing %@ again"},
    kestrin::CopyKey{"ax.update", "Update %@ to %@"},
    kestrin::CopyKey{"ax.percent", "%lld percent"},
    kestrin::CopyKey{"ax.installed", "%@ installed"},
    kestrin::CopyKey{"ax.failed", "%@: %@"},
    kestrin::CopyKey{"intent.notReady", "Porvalis isn't ready yet. Open it, then try again."},
    kestrin::CopyKey{"intent.notInBox", "%@ isn't an app of the box."},
    kestrin::CopyKey{"intent.notInstalled", "%@ isn't installed yet. Install it in Porvalis first."},
    kestrin::CopyKey{"intent.notOpened", "%@ didn't start. Open it in Porvalis to see why."},
    kestrin::CopyKey{"intent.upToDate", "Everything is up to date."},
    kestrin::CopyKey{"intent.updateReady", "An update is ready for %@."},
    kestrin::CopyKey{"intent.updatesReady", "%lld updates are ready, for %@."},
    kestrin::CopyKey{"settings.title", "Porvalis Settings"},
    kestrin::CopyKey{"settings.installsTo", "Apps install to"},
    kestrin::CopyKey{"settings.autoUpdateApps", "Update apps automatically"},
    kestrin::CopyKey{"settings.autoUpdateAppsNote",
                     "Each app downloads its update and installs it the next time it quits. Turn this off to "
                     "choose when."},
    kestrin::CopyKey{"settings.checkOnOpen", "Check for app updates when Porvalis opens"},
    kestrin::CopyKey{"settings.showInMenuBar", "Show Porvalis in the menu bar"},
    kestrin::CopyKey{"settings.showInMenuBarOn",
                     "Closing the window keeps Porvalis there, so it can tell you when an update is ready."},
    kestrin::CopyKey{"settings.showInMenuBarOff", "Closing the window quits Porvalis."},
    kestrin::CopyKey{"settings.aboutLine",
                     "Porvalis installs the apps of the box, opens them, keeps them up to date and moves "
                     "them to the Trash when you ask."},
    kestrin::CopyKey{"settings.privacy.porvalis",
                     "Nothing you do in Porvalis leaves your computer. It goes online only to look for "
                     "updates and to get the list of apps and their pictures."},
    kestrin::CopyKey{"notify.updateReady", "%@ %@ is ready"},
    kestrin::CopyKey{"notify.updateReadyBody", "Update it in 1 click."},
    kestrin::CopyKey{"notify.updateAction", "Update"},
};

// Walks the array from the front and returns the entry itself, not a copy. The reference stays
// valid for the whole run, and may leave a compile-time call, because hubCopyKeys is a
// namespace-scope constant with static storage. Being consteval, the function needs a key known at
// compile time, such as a literal; one built at run time does not compile, so lookups by a
// run-time key have to go another way. For example, "whatsNew.today" fails against the first two
// entries, whatsNew.ready and whatsNew.installed, and returns the third, whose default is "Today".
consteval const kestrin::CopyKey& hubCopyKey(std::string_view key) {
    // The loop variable has to stay a reference. With a plain auto, each entry would be a local
    // copy, and the function would return a reference to an object that is gone when the call
    // ends, which a constant expression can't yield. The scan is linear and runs in the compiler
    // alone, so the length of the list costs build time, not time in the running program, and the
    // entries can be grouped by topic instead of sorted.
    for (const auto& entry : hubCopyKeys) {
        // The whole key has to match, with case and dots counting, so a key that begins like
        // another is no hit. Looking for "bar.done" meets "bar.done.one" first, finds the lengths
        // 8 and 12 unequal, and goes on to the next entry, which is the match. The first match
        // wins: if a key were listed twice, this lookup would return the earlier default and never
        // reach the later one, without any error from here. An empty key equals no entry and falls
        // through to the throw below.
        if (entry.key == key) return entry;
    }
    // Reached when no entry matched. A throw can't be part of a constant expression, so arriving
    // here makes the call itself ill-formed and stops the build; nothing is thrown in the running
    // program, and callers need no handler. A misspelt "card.wating", for instance, differs from
    // every listed key, ends the loop and is rejected where it was written. Returning some
    // fallback entry here instead would let such a key compile and show a wrong text. To add a
    // text, list its key in hubCopyKeys before an accessor names it.
    throw "text key missing from hubCopyKeys";
}

}  // namespace porvalis
