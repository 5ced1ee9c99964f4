/*
 * Pins down the hub's user-visible texts by calling each accessor with sample values and comparing
 * the full sentence. Two settings feed a text: the environment decides the language of the
 * sentence, and the formatting locale decides how lists of names are joined. The fixture sets both
 * before each test body, and the table tests at the end run without it because they look at key
 * names and not at texts. Further tests cover inserted values that look like placeholders and the
 * wording for the folder that holds a copy.
 */
#include "PorvalisCore/Text/HubCopy.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "KestrinKit/Text/Formatting.h"
#include "PorvalisCore/CoreBundle.h"
#include "PorvalisCore/Text/HubCopyKeys.h"
#include "tests/support/CopyTables.h"
#include "tests/support/ScopedEnv.h"

namespace Copy = porvalis::Copy;
namespace Hub = porvalis::Copy::Porvalis;

namespace {

// English lookups and the default formatting locale, whatever the machine's own settings.
class HubCopyFixture : public ::testing::Test {
protected:
    // Members are initialized before this body runs, so the environment is already in place when
    // the locale is set. The expected lists depend on en_US: it joins three names with a comma
    // before "and", as in "Notes Tool, Tally Pad, and Page Mint".
    HubCopyFixture() { kestrin::Formatting::setLocale(icu::Locale("en_US")); }
    // The locale is not held by the fixture object, so a value left behind would reach the tests
    // that run later in the same process. Resetting it here and not at the end of a test body
    // means it also happens when an assertion has failed or a test has returned early. The German
    // list test relies on this.
    ~HubCopyFixture() override { kestrin::Formatting::setLocale(icu::Locale("en_US")); }
    // LC_ALL takes precedence over LANG and the single LC_ categories, so one variable is enough
    // to override a machine set to another language.
    support::ScopedEnv env{{"LC_ALL", "C"}};
};

}  // namespace

// Covers the accessors in one table of calls and sentences. The calls are made while the array is
// being built, inside the test body, when the fixture has already set language and locale. Moving
// the table to namespace scope or into a static initializer would run the lookups before that,
// with the settings of the machine.
TEST_F(HubCopyFixture, AccessorsGiveTheirEnglishTexts) {
    const std::vector<std::string> none;
    // The list sizes matter more than the names. Intent texts take a different sentence for no
    // update, for one and for several, and the joining changes again from two names, which need
    // just "and", to three, which need commas too.
    const std::vector<std::string> one{"Notes Tool"};
    const std::vector<std::string> two{"Notes Tool", "Tally Pad"};
    const std::vector<std::string> three{"Notes Tool", "Tally Pad", "Page Mint"};
    // Where a text depends on a number, the rows take the values around each change of wording. In
    // header(12, 0), header(12, 5) and header(12, 12) the second number is how many are installed
    // out of the first. header(0, 0) has to say that none are installed, so the test for zero
    // comes before the test for all, and header(3, 4) shows that a count above the total still
    // reads as all. Plural texts are tried with 0, 1 and 2 or 3, because English uses the plural
    // form for 0.
    const struct {
        // The string returned by the accessor for the sample values. Folder paths are given both
        // with and without a trailing slash, and the text shows them without it: "/srv/Shared
        // Apps/" appears as “/srv/Shared Apps”. Some accessors take a last flag that is left out
        // in one row and true in the next, so both wordings are compared, such as a copy that was
        // changed and a copy that is gone.
        std::string actual;
        // The whole sentence, compared byte for byte, so punctuation counts. The ellipsis is the
        // single character U+2026 and paths stand in curly quotes; three full stops or straight
        // quotes would not match. A sentence split over several source lines is one string, and
        // the space at each join has to be inside one of the pieces.
        std::string expect;
    } cases[] = {
        {Hub::cardMoving(), "Moving to the Trash"},
        {Hub::cardWaiting(), "Waiting"},
        {Hub::cardChecking(), "Checking"},
        {Hub::cardInstalling(), "Installing"},
        {Hub::cardComingSoon(), "Coming soon"},
        {Hub::cardNotInstalled(), "Not installed"},
        {Hub::cardInstalledVersion("1.2"), "Installed. Version 1.2."},
        {Hub::cardDownloading(0), "Downloading 0%"},
        {Hub::cardDownloading(42), "Downloading 42%"},
        {Hub::cardDownloading(100), "Downloading 100%"},
        {Hub::cardUpdating(7), "Updating 7%"},
        {Hub::cardNeedsMacOS(26), "Needs macOS 26 or later"},
        {Hub::cardUpdateReady("1.2", "1.3"), "Version 1.2. 1.3 is ready."},
        {Hub::cardVersion("2.0"), "Version 2.0"},
        {Hub::cardRunning("2.0", false), "Version 2.0. Running."},
        {Hub::cardRunning("2.0", true), "Version 2.0. Running in your menu bar."},
        {Hub::failLeftAloneDetail(), "A newer version is already installed, so it was left alone."},
        {Hub::failDownload(), "Couldn't download"},
        {Hub::failOfflineDetail(),
         "The download didn't finish. Check your internet connection, then try again."},
        {Hub::failServerDetail(), "The download isn't available right now. Try again in a few minutes."},
        {Hub::failSlowDetail(),
         "The server is answering too slowly, so the download didn't finish. Try again in a few minutes."},
        {Hub::failDamaged(), "Download was damaged"},
        {Hub::failDamagedDetail(),
         "The file that arrived doesn't match what we published, so it wasn't installed. Try again."},
        {Hub::failSpace(), "Not enough space"},
        {Hub::failSpaceDetail("Notes Tool", "12.3 MB"),
         "Notes Tool needs about 12.3 MB free to install. Free up some space, then try again."},
        {Hub::failInstall(), "Couldn't install"},
        {Hub::failWritableDetail(),
         "Porvalis can't write to your Applications folder. Check the folder's permissions, then try again."},
        {Hub::failSharedRootDetail("/srv/Shared Apps/"),
         "Porvalis can't install into “/srv/Shared Apps”, because other users can change that folder or one "
         "it is in. Make them yours alone, so only you can change them, then try again. Apps already in it "
         "may have been changed by others: move them to the Trash, then install them again."},
        {Hub::failRootNotAnsweringDetail("/net/Shared Apps/"),
         "Porvalis can't install into “/net/Shared Apps”, because that folder doesn't answer. Check the "
         "connection to it, then try again once it answers."},
        {Hub::failRemoveNotAnsweringDetail("Notes Tool", "/net/Shared Apps/"),
         "Porvalis can't move Notes Tool to the Trash, because the folder “/net/Shared Apps” doesn't answer. "
         "Check the connection to it, then try again once it answers."},
        {Hub::failNameNotAnsweringDetail("Torsel"),
         "Something named Torsel in your Applications folder doesn't answer. Check the connection to it, "
         "then "
         "try again once it answers."},
        {Hub::lookupUnansweredDetail("/home/ana/Downloads/"),
         "Porvalis can't look in the folder “/home/ana/Downloads” for other copies of the apps. Try again "
         "when it answers."},
        {Hub::failNameTakenDetail("Notes Tool"),
         "Something else named Notes Tool is already in your Applications folder. Move it, then try again."},
        {Hub::failChangeableCopyDetail("Notes Tool"),
         "The copy of Notes Tool already in your Applications folder can be changed by other users, so "
         "Porvalis doesn't use it. Move that copy to the Trash, then try again."},
        {Hub::failChangeableCopyDetail("Notes Tool", true),
         "Other users could change the copy of Notes Tool already in your Applications folder before, so it "
         "may have been changed, and Porvalis doesn't use it now that they can't. Move that copy to the "
         "Trash, then try again."},
        {Hub::failVerify(), "Couldn't be verified"},
        {Hub::failVerifyDetail("Notes Tool", "help@example.org"),
         "This copy of Notes Tool couldn't be verified as ours, so it wasn't installed. Nothing on your "
         "computer was changed. If it happens again, write to help@example.org."},
        {Hub::failTooOldDetail("Notes Tool", 26, "15.6"),
         "Notes Tool needs macOS 26 or later. This computer has macOS 15.6."},
        {Hub::failOlderDetail("Notes Tool"),
         "An older version of Notes Tool is installed. Check for updates to bring it up to date."},
        {Hub::failRemove(), "Couldn't remove"},
        {Hub::failNotOursDetail("Notes Tool"),
         "This copy of Notes Tool couldn't be verified as ours, so Porvalis left it where it is."},
        {Hub::failDidNotQuit("Notes Tool"), "Notes Tool didn't quit. Quit it yourself, then try again."},
        {Hub::failTrashDetail("Notes Tool"),
         "Notes Tool couldn't be moved to the Trash. Quit it and try again, or drag it to the Trash in "
         "your file manager."},
        {Hub::failUpdate(), "Couldn't update"},
        {Hub::failUpdateDetail("Notes Tool"),
         "The update didn't finish. Notes Tool is unchanged. Try again, or open Notes Tool and choose Check "
         "for Updates."},
        {Hub::failUpdatingElsewhere(), "Updating"},
        {Hub::failUpdatingElsewhereDetail("Notes Tool"), "Notes Tool is already updating itself."},
        {Hub::header(12, 0), "No apps installed yet."},
        {Hub::header(0, 0), "No apps installed yet."},
        {Hub::header(12, 1), "1 installed."},
        {Hub::header(12, 5), "5 installed."},
        {Hub::header(12, 12), "All installed."},
        {Hub::header(3, 4), "All installed."},
        {Hub::filterTitle(), "Show"},
        {Hub::filterAll(), "All"},
        {Hub::filterInstalled(), "Installed"},
        {Hub::filterUpdates(0), "Updates"},
        {Hub::filterUpdates(1), "Updates 1"},
        {Hub::filterUpdates(3), "Updates 3"},
        {Hub::barInstallingOf(2, 5, "Notes Tool", Hub::barVerbDownloading()),
         "Installing 2 of 5. Notes Tool is downloading."},
        {Hub::barVerbDownloading(), "downloading"},
        {Hub::barVerbChecking(), "being checked"},
        {Hub::barVerbInstalling(), "installing"},
        {Hub::barVerbWaiting(), "waiting"},
        {Hub::barUpdatingOf("Notes Tool", 1, 3), "Updating Notes Tool, 1 of 3."},
        {Hub::barCheckFailed(), "Couldn't check for updates. Your computer seems to be offline."},
        {Hub::barCheckSlow(),
         "Couldn't check for updates. The server is answering too slowly; try again in a few minutes."},
        {Hub::barAllCurrent(), "Every app is installed and up to date."},
        {Hub::barHome(), "Apps install to the Applications folder in your home folder."},
        {Hub::barApplications(), "Apps install to your Applications folder."},
        {Hub::barInstallAllSize("1.5 GB"), "Installing them all takes about 1.5 GB."},
        {Hub::barMenuBarInstalled("Notes Tool"),
         "Notes Tool is installed. Open it, then look for its icon in the menu bar."},
        {Hub::barMenuBar("Notes Tool"),
         "Notes Tool is running. Look for its icon in the menu bar, top right."},
        {Hub::barRemoved("Notes Tool"), "Notes Tool is in the Trash. Its settings stay on your computer."},
        {Hub::barDone(0, 0, false), "0 apps installed. Click Open on each to start it."},
        {Hub::barDone(1, 0, true), "1 app installed. Click Open to start it."},
        {Hub::barDone(3, 0, false), "3 apps installed. Click Open on each to start it."},
        {Hub::barDone(2, 1, false), "2 installed. 1 didn't finish. Its card says why."},
        {Hub::barDone(1, 2, false), "1 installed. 2 didn't finish. Each card says why."},
        {Hub::barDone(2, 2, true), "2 installed. 2 didn't finish. Your computer seems to be offline."},
        {Hub::barDone(0, 2, true), "2 didn't finish. Your computer seems to be offline."},
        {Hub::barDone(0, 1, false), "1 didn't finish. Its card says why."},
        {Hub::bannerNewer(), "A newer Porvalis is available."},
        {Hub::bannerUpdate(), "Update Porvalis"},
        {Hub::hubLine(), "The app that installs and updates the others. It reopens after its update."},
        {Hub::hubReopenByHand(), "Update Installed"},
        {Hub::hubReopenByHandDetail("Porvalis"),
         "Porvalis is updated, but it couldn't reopen by itself. Quit Porvalis, then open it again to use "
         "the "
         "new version."},
        {Hub::back(), "Back to all apps"},
        {Hub::emptyInstalledTitle(), "Nothing installed yet."},
        {Hub::emptyInstalledDetail(), "Install 1 app, or all of them at once."},
        {Hub::emptyUpdatesTitle(), "Everything is up to date."},
        {Hub::emptyUpdatesChecked("9:41 AM"), "Checked at 9:41 AM."},
        {Hub::emptyUpdatesChecking(), "Checking for updates\u2026"},
        {Hub::emptyUpdatesCheckingLine(), "Porvalis asks each app's own update feed."},
        {Hub::emptyUpdatesFailed(), "Couldn't check for updates."},
        {Hub::emptyUpdatesOffline(), "Your computer seems to be offline."},
        {Hub::emptyUpdatesSlow(), "The server is answering too slowly. Try again in a few minutes."},
        {Hub::buttonInstall(), "Install"},
        {Hub::buttonOpen(), "Open"},
        {Hub::buttonUpdate(), "Update"},
        {Hub::buttonTryAgain(), "Try Again"},
        {Hub::buttonStop(), "Stop"},
        {Hub::buttonShowInFinder(), "Show in Folder"},
        {Hub::buttonRemove(), "Remove\u2026"},
        {Hub::buttonMore(), "More"},
        {Hub::buttonShowAll(), "Show All"},
        {Hub::buttonCheckAgain(), "Check Again"},
        {Hub::buttonStopAll(), "Stop All"},
        {Hub::buttonUpdateAll(3), "Update All (3)"},
        {Hub::buttonInstallAll(), "Install All"},
        {Hub::buttonTryAgainAll(2), "Try Again (2)"},
        {Hub::buttonOpenNamed("Notes Tool"), "Open Notes Tool"},
        {Hub::menuUpdateAll(), "Update All"},
        {Hub::menuInstallAll(), "Install All"},
        {Hub::menuCheckAppUpdates(), "Check for App Updates"},
        {Hub::menuWebsite(), "Porvalis Website"},
        {Hub::menuSupport(), "Write to Support"},
        {Hub::menuBack(), "Back"},
        {Hub::menubarOpen(), "Open Porvalis"},
        {Hub::menubarInstalled(), "Installed"},
        {Hub::menubarCheck(), "Check for Updates"},
        {Hub::menubarRowUpdate(), "Update ready"},
        {Hub::menubarRowUpdating(), "Updating"},
        {Hub::menubarUpToDate(), "All apps are up to date"},
        {Hub::menubarUpdatesReady(0), "0 updates ready"},
        {Hub::menubarUpdatesReady(1), "1 update ready"},
        {Hub::menubarUpdatesReady(2), "2 updates ready"},
        {Hub::factVersion(), "Version"},
        {Hub::factSize(), "Size"},
        {Hub::factNeeds(), "Needs"},
        {Hub::factRuns(), "Runs"},
        {Hub::factNotPublished(), "Not yet"},
        {Hub::factMacOS(26), "macOS 26 or later"},
        {Hub::factMenuBar(), "In your menu bar"},
        {Hub::factWindow(), "In a window"},
        {Hub::detailWhatItDoes(), "What it does"},
        {Hub::detailScreenshots(), "Screenshots"},
        {Hub::detailMoreAbout("Notes Tool"), "More about Notes Tool"},
        {Hub::detailAnotherCopy("your Downloads folder"), "Another copy is in your Downloads folder."},
        {Hub::detailShowThatCopy(), "Show That Copy in Folder"},
        {Hub::detailCloseShot(), "Close"},
        {Hub::otherCopyTrash(), "Move Other Copy to Trash"},
        {Hub::otherCopyRefused(), "Porvalis couldn't move it. Drag it to the Trash in your file manager."},
        {Hub::otherCopyTrashed("Notes Tool"), "The other copy of Notes Tool is in the Trash."},
        {Hub::openRefused("Notes Tool", "your Downloads folder"),
         "Porvalis didn't open Notes Tool: the copy in your Downloads folder was changed after its maker "
         "signed "
         "it, so it may not be safe. Move that copy to the Trash and install the app again."},
        {Hub::openRefused("Notes Tool", "your Downloads folder", true),
         "Porvalis didn't open Notes Tool: the copy in your Downloads folder isn't there anymore."},
        {Hub::openOthersCanChange("Notes Tool", "your Applications folder"),
         "Porvalis didn't open Notes Tool: other users can change the copy in your Applications folder, so "
         "it may not be safe, and a copy made of it is no safer. Move that copy to the Trash and install "
         "the app again."},
        {Hub::openOthersCouldChange("Notes Tool", "your Applications folder"),
         "Porvalis didn't open Notes Tool: other users could change the copy in your Applications folder "
         "before, so it may have been changed. It stays refused now that they can't, and a copy made of it "
         "is no safer. Move that copy to the Trash and install the app again."},
        {Hub::openUnanswered("Notes Tool", "/mnt/share/Apps/"),
         "Porvalis didn't open Notes Tool: the folder “/mnt/share/Apps” doesn't answer. Try again when it "
         "answers."},
        {Hub::openBusy("Notes Tool"),
         "Porvalis didn't open Notes Tool: its program is busy, as another program is still writing it. "
         "Try again when that one is done."},
        {Hub::updateRefused("Notes Tool", "your Downloads folder"),
         "Porvalis didn't update Notes Tool: the copy in your Downloads folder was changed after its maker "
         "signed it, so it may not be safe. Move that copy to the Trash and install the app again."},
        {Hub::updateRefused("Notes Tool", "your Downloads folder", true),
         "Porvalis didn't update Notes Tool: the copy in your Downloads folder isn't there anymore."},
        {Hub::updateOthersCanChange("Notes Tool", "your Applications folder"),
         "Porvalis didn't update Notes Tool: other users can change the copy in your Applications folder, "
         "so it may not be safe, and a copy made of it is no safer. Move that copy to the Trash and "
         "install the app again."},
        {Hub::updateOthersCouldChange("Notes Tool", "your Applications folder"),
         "Porvalis didn't update Notes Tool: other users could change the copy in your Applications folder "
         "before, so it may have been changed. It stays refused now that they can't, and a copy made of it "
         "is no safer. Move that copy to the Trash and install the app again."},
        {Hub::updateUnanswered("Notes Tool", "/mnt/share/Apps"),
         "Porvalis didn't update Notes Tool: the folder “/mnt/share/Apps” doesn't answer. Try again when "
         "it answers."},
        {Hub::confirmRemove("Notes Tool", false), "Move Notes Tool to the Trash?"},
        {Hub::confirmRemove("Notes Tool", true), "Quit Notes Tool and move it to the Trash?"},
        {Hub::confirmRemoveMessage(),
         "Its settings and files stay on your computer. You can install it again at any time."},
        {Hub::confirmTrashButton(false), "Move to Trash"},
        {Hub::confirmTrashButton(true), "Quit and Move to Trash"},
        {Hub::confirmUpdateRunning("Notes Tool"), "Quit Notes Tool to update it?"},
        {Hub::confirmUpdateRunningMessage(), "It opens again when the update is done. Save your work first."},
        {Hub::confirmQuitAndUpdate(), "Quit and Update"},
        {Hub::confirmNotNow(), "Not Now"},
        {Hub::confirmUpdateAllRunning(0), "Quit 0 apps to update them?"},
        {Hub::confirmUpdateAllRunning(1), "Quit 1 app to update it?"},
        {Hub::confirmUpdateAllRunning(2), "Quit 2 apps to update them?"},
        {Hub::confirmUpdateAllRunningMessage(one),
         "Notes Tool open again when the updates are done. Save your work first."},
        {Hub::confirmUpdateAllRunningMessage(two),
         "Notes Tool and Tally Pad open again when the updates are done. Save your work first."},
        {Hub::confirmUpdateAllRunningMessage(three),
         "Notes Tool, Tally Pad, and Page Mint open again when the updates are done. Save your work first."},
        {Hub::confirmUpdateOthers(), "Update the Others"},
        {Hub::confirmCancel(), "Cancel"},
        {Hub::confirmQuit(), "Stop installing and quit?"},
        {Hub::confirmQuitMessage(0), "0 apps haven't finished. You can install them next time."},
        {Hub::confirmQuitMessage(1), "1 app hasn't finished. You can install it next time."},
        {Hub::confirmQuitMessage(2), "2 apps haven't finished. You can install them next time."},
        {Hub::confirmStopAndQuit(), "Stop and Quit"},
        {Hub::confirmKeepInstalling(), "Keep Installing"},
        {Hub::axOpensDetails(), "Opens details"},
        {Hub::axOpen("Notes Tool"), "Open Notes Tool"},
        {Hub::axInstall("Notes Tool"), "Install Notes Tool"},
        {Hub::axStop("Notes Tool"), "Stop installing Notes Tool"},
        {Hub::axTryAgain("Notes Tool"), "Try installing Notes Tool again"},
        {Hub::axUpdate("Notes Tool", "2.1"), "Update Notes Tool to 2.1"},
        {Hub::axPercent(42), "42 percent"},
        {Hub::axInstalled("Notes Tool"), "Notes Tool installed"},
        {Hub::axFailed("Notes Tool", "Couldn't download"), "Notes Tool: Couldn't download"},
        {Hub::intentNotReady(), "Porvalis isn't ready yet. Open it, then try again."},
        {Hub::intentNotInBox("Paint"), "Paint isn't an app of the box."},
        {Hub::intentNotInstalled("Notes Tool"),
         "Notes Tool isn't installed yet. Install it in Porvalis first."},
        {Hub::intentNotOpened("Notes Tool"), "Notes Tool didn't start. Open it in Porvalis to see why."},
        {Hub::intentUpdates(none), "Everything is up to date."},
        {Hub::intentUpdates(one), "An update is ready for Notes Tool."},
        {Hub::intentUpdates(two), "2 updates are ready, for Notes Tool and Tally Pad."},
        {Hub::intentUpdates(three), "3 updates are ready, for Notes Tool, Tally Pad, and Page Mint."},
        {Hub::settingsTitle(), "Porvalis Settings"},
        {Hub::settingsInstallsTo(), "Apps install to"},
        {Hub::settingsAutoUpdateApps(), "Update apps automatically"},
        {Hub::settingsAutoUpdateAppsNote(),
         "Each app downloads its update and installs it the next time it quits. Turn this off to choose "
         "when."},
        {Hub::settingsCheckOnOpen(), "Check for app updates when Porvalis opens"},
        {Hub::settingsShowInMenuBar(), "Show Porvalis in the menu bar"},
        {Hub::settingsShowInMenuBarNote(true),
         "Closing the window keeps Porvalis there, so it can tell you when an update is ready."},
        {Hub::settingsShowInMenuBarNote(false), "Closing the window quits Porvalis."},
        {Hub::settingsAboutLine(),
         "Porvalis installs the apps of the box, opens them, keeps them up to date and moves them to the "
         "Trash when you ask."},
        {Hub::settingsPrivacy(),
         "Nothing you do in Porvalis leaves your computer. It goes online only to look for updates and to "
         "get the list of apps and their pictures."},
        {Hub::notifyUpdateReady("Notes Tool", "2.1"), "Notes Tool 2.1 is ready"},
        {Hub::notifyUpdateReadyBody(), "Update it in 1 click."},
        {Hub::notifyUpdateAction(), "Update"},
        {Copy::WhatsNew::ready(), "Ready to install"},
        {Copy::WhatsNew::installed(), "Installed"},
        {Copy::WhatsNew::today(), "Today"},
        {Copy::WhatsNew::yesterday(), "Yesterday"},
        {Copy::WhatsNew::daysAgo(6), "6 days ago"},
        {Copy::WhatsNew::weekAgo(), "1 week ago"},
        {Copy::WhatsNew::weeksAgo(2), "2 weeks ago"},
        {Copy::WhatsNew::youHave("1.2"), "You have 1.2."},
        {Copy::WhatsNew::title(), "What's New"},
        {Copy::WhatsNew::history(), "Version History"},
        {Copy::WhatsNew::showLess(), "Show Less"},
        {Copy::WhatsNew::more(), "More"},
        {Copy::WhatsNew::update(), "Update"},
        {Copy::WhatsNew::older(), "Older versions on the website"},
        {Copy::WhatsNew::inPorvalis(), "What's New in Porvalis"},
    };
    // The summary rows for a finished batch show how barDone combines its arguments. With no
    // failures the flag has no effect: barDone(1, 0, true) only reports the app. With failures it
    // replaces the hint about the cards by the one about being offline, and with 0 installed the
    // first sentence is dropped, so barDone(0, 2, true) starts with the 2 that didn't finish.
    for (const auto& c : cases) {
        // Rows have no name of their own, so the expected sentence serves to tell which one
        // failed.
        SCOPED_TRACE(c.expect);
        EXPECT_EQ(c.actual, c.expect);
    }
}

// App names and versions are data and may contain the characters that the text tables use for
// placeholders. They have to come out unchanged, whatever they look like.
TEST_F(HubCopyFixture, ValuesAreInsertedVerbatim) {
    // The name appears twice in this sentence, and both places must receive it whole. If the
    // finished text were passed through a formatter again, the %@ and %lld inside the name would
    // be taken for arguments that were never given.
    EXPECT_EQ(Hub::failUpdateDetail("100% %@ %lld"),
              "The update didn't finish. 100% %@ %lld is unchanged. Try again, or open 100% %@ %lld and "
              "choose Check for Updates.");
    // The first value looks like a reference to the second argument. Filling in the values one
    // after the other over the same text would turn it into the second value and give "%% %% is
    // ready". The doubled percent sign checks the other direction: it must not shrink to one, as
    // it would if escapes were resolved after the values had been put in.
    EXPECT_EQ(Hub::notifyUpdateReady("%2$@", "%%"), "%2$@ %% is ready");
}

// This accessor returns a pair of texts, a title and a detail, so it is kept out of the table of
// single strings above.
TEST_F(HubCopyFixture, OtherCopyGivesTitleAndDetail) {
    // The arguments are the app's name, the place and version of the extra copy, and the place of
    // the copy that is kept up to date. The two places land in different sentences of the detail,
    // so a mix-up of their order would show here as Downloads and Applications changing sides.
    EXPECT_EQ(Hub::otherCopy("Notes Tool", "Downloads", "1.1", "Applications"),
              (Copy::Line{"Notes Tool is on this computer twice",
                          "The copy in Downloads is version 1.1 and doesn't get updates. Porvalis keeps the "
                          "copy in Applications up to date."}));
    EXPECT_EQ(Hub::otherCopy("Notes Tool", "Downloads", "1.1", "").detail,
              "The copy in Downloads is version 1.1 and doesn't get updates. Porvalis keeps the copy in  up "
              "to date.");
}

// The wording depends on the folder directly around the copy. The user's Downloads and Desktop
// folders, the Applications folder in the home folder and the one at the top of the disk have
// phrases of their own; any other folder is called by its last name, as in "the folder Tools" for
// a copy in Downloads/Tools.
TEST_F(HubCopyFixture, PlaceNamesTheFolderThatHoldsTheCopy) {
    const std::filesystem::path kim = "/Users/kim";
    // Paths must match as whole folder names. "/Users/kimberly/Downloads" begins with the letters
    // of "/Users/kim" but belongs to someone else's home, "downloads" in lower case is a different
    // name, and "Applications" on another volume is not the main one. A trailing slash on the app
    // or on the home changes nothing.
    const struct {
        const char* app;
        std::filesystem::path home;
        const char* expect;
        // The user-dirs folders when they are not the home's Downloads and Desktop.
        std::filesystem::path downloads = {};
        // Both folder fields default to an empty path so that most rows can leave them out. An
        // empty one means the usual folder inside the row's home, which the loop below fills in.
        std::filesystem::path desktop = {};
    } cases[] = {
        {"/Users/kim/Downloads/Notes Tool.app", kim, "your Downloads folder"},
        {"/Users/kim/Desktop/Notes Tool.app", kim, "your Desktop folder"},
        {"/Users/kim/Applications/Notes Tool.app", kim, "the Applications folder in your home folder"},
        {"/Users/kim/Applications/Notes Tool.app/", kim, "the Applications folder in your home folder"},
        {"/Users/kim/Downloads/Notes Tool.app", "/Users/kim/", "your Downloads folder"},
        {"/Applications/Notes Tool.app", kim, "your Applications folder"},
        {"/Users/kim/Downloads/Tools/Notes Tool.app", kim, "the folder Tools"},
        {"/Users/kim/downloads/Notes Tool.app", kim, "the folder downloads"},
        {"/Users/kimberly/Downloads/Notes Tool.app", kim, "the folder Downloads"},
        {"/Volumes/Apps/Applications/Notes Tool.app", kim, "the folder Applications"},
        {"/Users/kim/Fetched/Notes Tool.app", kim, "your Downloads folder", "/Users/kim/Fetched"},
        {"/Users/kim/Downloads/Notes Tool.app", kim, "the folder Downloads", "/Users/kim/Fetched"},
        {"/Users/kim/Schreibtisch/Notes Tool.app", kim, "your Desktop folder", {}, "/Users/kim/Schreibtisch"},
        {"/Users/kim/Notes Tool.app", kim, "the folder kim", kim, kim},
    };
    // When the user's folders lie elsewhere, the usual names lose their meaning. With Downloads
    // set to /Users/kim/Fetched, a copy there is in "your Downloads folder", while one in
    // /Users/kim/Downloads is just in "the folder Downloads". The last row sets both folders to
    // the home itself; a copy lying there must be placed in "the folder kim" and not in Downloads
    // or Desktop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        // Passes all four arguments in each row, so the folders configured on the machine that
        // runs the test have no influence on the result.
        EXPECT_EQ(Hub::place(c.app, c.home, c.downloads.empty() ? c.home / "Downloads" : c.downloads,
                             c.desktop.empty() ? c.home / "Desktop" : c.desktop),
                  c.expect);
    }

    // Has to stand before the call below, which passes no home and so depends on what the defaults
    // find in the environment.
    support::ScopedEnv home{{"HOME", "/home/kim"}};
    // Here the home and the two folders come from the defaults. With HOME set to /home/kim, the
    // folder around the copy is that home's Desktop, so the text must name it as the user's own.
    EXPECT_EQ(Hub::place("/home/kim/Desktop/Tally Pad.app"), "your Desktop folder");
}

// Shows that the language of the sentence and the locale of the list are separate settings.
TEST_F(HubCopyFixture, ListsFollowTheFormattingLocale) {
    // Changes only the formatting locale, while LC_ALL stays as the fixture set it. The fixture's
    // destructor puts en_US back for the tests that follow.
    kestrin::Formatting::setLocale(icu::Locale("de_DE"));
    const std::vector<std::string> two{"Notes Tool", "Tally Pad"};
    // The mixed result is intended: the sentence and its count of 2 come from the English text,
    // and just the word between the two names, "und", comes from the German list rules.
    EXPECT_EQ(Hub::intentUpdates(two), "2 updates are ready, for Notes Tool und Tally Pad.");
}

// Hands the list of keys and the resource folder of the core bundle to a shared check. It looks at
// the tables as they lie in the bundle and not at a translated text, so it needs neither the
// fixture's language nor its locale. A key that is added, renamed or removed has to change in the
// list and in the tables together.
TEST(HubCopyTable, ShippedTablesAndAccessorsNameTheSameKeys) {
    support::expectTablesMatchKeys(porvalis::hubCopyKeys, porvalis::coreBundle().resourcePath());
}

// Holds each key to one to three parts separated by dots, where a part starts with a to z and goes
// on with letters or digits. A key such as "card.updateReady" passes: c opens the first part, the
// dot raises the count to 2, u opens the second part, and the capital R is allowed because it is
// not at the start.
TEST(HubCopyTable, KeysAreDottedLowerCamelNames) {
    for (const auto& entry : porvalis::hubCopyKeys) {
        SCOPED_TRACE(std::string(entry.key));
        // Starts at 1 because the loop counts dots, and a key without dots is still one part.
        std::size_t parts = 1;
        // True while the next character would be the first of a part. That is so before the first
        // character and right after each dot, which is how the checks below notice a part with
        // nothing in it.
        bool partStart = true;
        for (const char c : entry.key) {
            if (c == '.') {
                // A dot met while a part has yet to begin means that the key starts with a dot or
                // has two in a row.
                EXPECT_FALSE(partStart) << "empty part";
                ++parts;
                partStart = true;
                // Skips the character check, which a dot would fail, and the reset below it, which
                // would make the next character count as the middle of a part.
                continue;
            }
            // The first character is compared with the range a to z directly, since isalnum would
            // also let through a capital or a digit there. Later characters may be either, but an
            // underscore, hyphen or space fails. The cast is needed because isalnum is undefined
            // for negative values, which a plain char can hold for bytes outside ASCII.
            EXPECT_TRUE(partStart ? (c >= 'a' && c <= 'z') : std::isalnum(static_cast<unsigned char>(c)));
            partStart = false;
        }
        // Catches what the loop cannot see: after a dot at the very end no further character
        // comes, so the flag is still set. A key with no characters at all fails here for the same
        // reason.
        EXPECT_FALSE(partStart) << "empty part";
        // "a.b.c" has 3 parts and passes, while "a.b.c.d" has 4 and fails. The check stands after
        // the loop, so a key that is too long is reported once and not at each extra dot.
        EXPECT_LE(parts, 3u);
    }
}
