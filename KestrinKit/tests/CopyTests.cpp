#include "KestrinKit/Text/Copy.h"

#include <gtest/gtest.h>

#include <map>

#include <unicode/timezone.h>

#include "KestrinKit/Text/CopyKeys.h"
#include "KestrinKit/Text/Formatting.h"
#include "tests/support/CopyTables.h"
#include "tests/support/ScopedEnv.h"

namespace Copy = kestrin::Copy;
using kestrin::TickState;

namespace {

// English lookups and the default formatting locale, whatever the machine's own settings.
class CopyFixture : public ::testing::Test {
protected:
    CopyFixture() { kestrin::Formatting::setLocale(icu::Locale("en_US")); }
    ~CopyFixture() override { kestrin::Formatting::setLocale(icu::Locale("en_US")); }
    support::ScopedEnv env{{"LC_ALL", "C"}};
};

const std::vector<std::string> accessibilityPane{"System Settings", "Privacy & Security", "Accessibility"};
const std::vector<std::string> noPane;

}  // namespace

TEST_F(CopyFixture, AccessorsGiveTheirEnglishTexts) {
    const std::vector<std::string> one{"Open"};
    const std::vector<std::string> three{"Crop", "Rotate", "Split"};
    const struct {
        std::string actual;
        std::string expect;
    } cases[] = {
        {Copy::switchOn(), "On"},
        {Copy::switchOff(), "Off"},
        {Copy::onboardingStepOf(2, 5), "Step 2 of 5"},
        {Copy::onboardingStepOf(1, 3), "Step 1 of 3"},
        {Copy::released(19723), "Released January 1, 2024"},
        {Copy::Settings::tabGeneral(), "General"},
        {Copy::Settings::tabAbout(), "About"},
        {Copy::Settings::openAtLogin(), "Open at login"},
        {Copy::Settings::needsApproval(), "Approve it in System Settings > Login Items & Extensions."},
        {Copy::Settings::openLoginItems(), "Open Login Items & Extensions"},
        {Copy::Settings::loginFailed(),
         "Couldn't change this. Try again from System Settings > Login Items & Extensions."},
        {Copy::Settings::loginOpensOther("/opt/Velvik.app/Contents/MacOS/Velvik"),
         "At login, “/opt/Velvik.app/Contents/MacOS/Velvik” opens, not this copy."},
        {Copy::Settings::loginCopyUnsafe("/tmp"),
         "This copy can't open at login, because other users can change “/tmp”. Move this copy to the "
         "Trash and install the app again."},
        {Copy::Settings::loginLinkRefused("/home/o'neil/.local/share/x/login/Velvik"),
         "Open at login can't start this copy through “/home/o'neil/.local/share/x/login/Velvik”: desktops "
         "read characters in that path differently."},
        {Copy::Settings::updates(), "Updates"},
        {Copy::Settings::updatesDetail(), "Checks once a day and asks before installing."},
        {Copy::Settings::updatesNotSetUp(), "Updates aren't set up in this build yet."},
        {Copy::Settings::checkForUpdates(), "Check for Updates"},
        {Copy::Settings::version("1.2 (34)"), "Version 1.2 (34)"},
        {Copy::Settings::siteLink("Porvalis"), "Porvalis on the web"},
        {Copy::Settings::supportLine("help@example.org"), "Questions? Write to help@example.org."},
        {Copy::Settings::otherApps("Quellmark Box"), "Other apps in Quellmark Box"},
        {Copy::Settings::download(), "Download"},
        {Copy::Settings::privacy("Porvalis"),
         "Nothing leaves your computer. Porvalis goes online only to look for updates and list the other "
         "apps in the box."},
        {Copy::Settings::getAllInBox("Quellmark Box"), "Get them all in Quellmark Box"},
        {Copy::Settings::supportSubject("Porvalis"), "Porvalis support"},
        {Copy::Diagnostics::button(), "Send a report"},
        {Copy::Diagnostics::caption("help@example.org", "Porvalis"),
         "Opens an email to help@example.org with the app version, your computer's model and Porvalis's own "
         "log since it last opened. You see it first. No names and no file names."},
        {Copy::Diagnostics::title(), "Report for support"},
        {Copy::Diagnostics::lead(),
         "This is everything the email carries. Nothing is sent until you send it."},
        {Copy::Diagnostics::openInMail(), "Open in Mail"},
        {Copy::Diagnostics::copy(), "Copy"},
        {Copy::Diagnostics::cancel(), "Cancel"},
        {Copy::Diagnostics::footer("Porvalis"),
         "Log since Porvalis last opened, newest last, up to 200 lines. This computer's name is left out."},
        {Copy::Diagnostics::subject("Porvalis", "1.2", "34"), "Porvalis report 1.2 (34)"},
        {Copy::Permission::goTo(accessibilityPane),
         "Go to System Settings > Privacy & Security > Accessibility."},
        {Copy::Permission::goTo(noPane), "Go to ."},
        {Copy::Permission::turnOn("Porvalis"), "Turn on Porvalis in the list."},
        {Copy::Permission::notListed("Porvalis"),
         "Not in the list? Click + under it and choose Porvalis from Applications."},
        {Copy::Permission::stuck("Porvalis"),
         "Switched on, but Porvalis doesn't see it? Click Porvalis in the list, click \u2212 under it, then "
         "press "
         "Open System Settings again."},
        {Copy::Permission::stuckAddAgain("Porvalis"),
         "Switched on, but Porvalis doesn't see it? Click Porvalis in the list, click \u2212 under it, then "
         "click "
         "+ and choose Porvalis again."},
        {Copy::Permission::open(), "Open System Settings"},
        {Copy::Permission::quitReopen(), "Quit and Reopen"},
        {Copy::Permission::waiting(), "Waiting for the switch"},
        {Copy::Permission::granted(), "Turned on"},
        {Copy::Permission::againTitle("screenRecording", noPane), "Allow Screen Recording again"},
        {Copy::Permission::againDetail("fullDiskAccess", noPane, "Porvalis"),
         "Porvalis had Full Disk Access before, and it's off now. macOS can turn it off after an update or a "
         "change in System Settings."},
        {Copy::Permission::shortName("accessibility", noPane), "Accessibility"},
        {Copy::Permission::shortName("camera", std::vector<std::string>{"System Settings", "Camera"}),
         "Camera"},
        {Copy::Permission::shortName("camera", noPane), "camera"},
        {Copy::Shortcuts::recording(), "Type the keys"},
        {Copy::Shortcuts::notSet(), "Not set"},
        {Copy::Shortcuts::needsModifier(), "Add Control, Option or Command"},
        {Copy::Shortcuts::clear(), "Clear shortcut"},
        {Copy::Shortcuts::help(), "Click, then press the keys. Escape cancels, Delete clears."},
        {Copy::Shortcuts::sameAs(one), "Also set for Open."},
        {Copy::Shortcuts::sameAs(three), "Also set for Crop, Rotate, and Split."},
        {Copy::Shortcuts::system(), "macOS uses these keys too."},
        {Copy::Keys::control(), "Control"},
        {Copy::Keys::option(), "Option"},
        {Copy::Keys::shift(), "Shift"},
        {Copy::Keys::command(), "Command"},
        {Copy::Ticks::state(TickState::on), "Ticked"},
        {Copy::Ticks::state(TickState::off), "Not ticked"},
        {Copy::Ticks::state(TickState::mixed), "Some ticked"},
        {Copy::Ticks::count(3, 10), "3 of 10 ticked"},
        {Copy::Ticks::count(0, 0), "0 of 0 ticked"},
        {Copy::Ticks::count(2, 5, "3 MB"), "2 of 5 ticked, 3 MB"},
        {Copy::Ticks::selected(1), "1 selected"},
        {Copy::Ticks::allShown(), "Tick All Shown"},
        {Copy::Ticks::none(), "Untick All"},
        {Copy::Ticks::noneShown(), "Untick All Shown"},
        {Copy::Doing::cancel(), "Cancel"},
        {Copy::Doing::undo(), "Undo"},
        {Copy::Doing::stop(), "Stop"},
        {Copy::Doing::showFolder("Exports"), "Show Exports in Folder"},
        {Copy::Flow::busy(0.25), "25% done"},
        {Copy::Flow::working(), "In progress"},
        {Copy::Flow::skipped(4), "Skipped: 4"},
        {Copy::Flow::copy(), "Copy"},
        {Copy::Flow::putBack(), "Put Back"},
        {Copy::Flow::changedMind(), "Changed your mind?"},
        {Copy::Tools::more(), "More"},
        {Copy::Tools::list(three), "Crop, Rotate, and Split"},
        {Copy::MenuBar::markLabel("Porvalis", true), "Porvalis, paused"},
        {Copy::MenuBar::markLabel("Porvalis", false), "Porvalis, needs attention"},
        {Copy::MenuBar::showIcon(), "Show in the menu bar"},
        {Copy::MenuBar::showIconDetail("Porvalis"),
         "Open Porvalis again from Applications to get back here while it's hidden."},
        {Copy::Find::prompt(), "Search"},
        {Copy::Find::nothing(), "Nothing matches"},
        {Copy::Find::nothingLine(), "Try fewer letters, or clear the search to see every row."},
        {Copy::Find::clear(), "Clear Search"},
        {Copy::Find::shown(7, 7), "7 shown"},
        {Copy::Find::shown(0, 7), "0 of 7 shown"},
        {Copy::Menus::settings(), "Settings\u2026"},
        {Copy::Menus::quit("Porvalis"), "Quit Porvalis"},
        {Copy::Menus::edit(), "Edit"},
        {Copy::Menus::undo(), "Undo"},
        {Copy::Menus::redo(), "Redo"},
        {Copy::Menus::cut(), "Cut"},
        {Copy::Menus::copy(), "Copy"},
        {Copy::Menus::paste(), "Paste"},
        {Copy::Menus::selectAll(), "Select All"},
        {Copy::Menus::find(), "Find"},
        {Copy::Menus::window(), "Window"},
        {Copy::Menus::minimize(), "Minimize"},
        {Copy::Menus::close(), "Close"},
        {Copy::Menus::help(), "Help"},
        {Copy::Menus::helpFor("Porvalis"), "Porvalis Help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        EXPECT_EQ(c.actual, c.expect);
    }
}

TEST_F(CopyFixture, KeyNamesCoverTheSpecialKeysOnly) {
    const std::map<std::uint16_t, std::string> named{
        {36, "Return"},          {48, "Tab"},         {49, "Space"},      {51, "Delete"},
        {53, "Escape"},          {76, "Enter"},       {115, "Home"},      {116, "Page Up"},
        {117, "Forward Delete"}, {119, "End"},        {121, "Page Down"}, {123, "Left Arrow"},
        {124, "Right Arrow"},    {125, "Down Arrow"}, {126, "Up Arrow"},
    };
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto found = named.find(static_cast<std::uint16_t>(code));
        const auto expect = found == named.end() ? std::nullopt : std::optional(found->second);
        if (Copy::Keys::name(static_cast<std::uint16_t>(code)) != expect)
            ADD_FAILURE() << "key code " << code;
    }
}

TEST(CopyTable, ShippedTablesAndAccessorsNameTheSameKeys) {
    support::expectTablesMatchKeys(kestrin::copyKeys, Copy::bundle().resourcePath());
}

TEST_F(CopyFixture, GermanTableTranslatesAccessorsAndFormatting) {
    env.set("LC_ALL", "de_DE.UTF-8");
    kestrin::Formatting::setLocale(icu::Locale("de_DE"));
    EXPECT_EQ(Copy::onboardingStepOf(2, 5), "Schritt 2 von 5");
    EXPECT_EQ(
        Copy::Diagnostics::caption("hilfe@example.org", "Porvalis"),
        "Öffnet eine E-Mail an hilfe@example.org mit der App-Version, deinem Computermodell und dem eigenen "
        "Protokoll von Porvalis seit dem letzten Öffnen. Du siehst sie zuerst. Keine Namen und keine "
        "Dateinamen.");
    EXPECT_EQ(Copy::Keys::name(116), "Bild auf");
    EXPECT_EQ(Copy::released(19723), "Erschienen am 1. Januar 2024");
    EXPECT_EQ(kestrin::Formatting::sizeChange(1000, 250), "75\u00A0% kleiner");
    // Composed texts stay English in every language.
    EXPECT_EQ(Copy::Settings::supportSubject("Porvalis"), "Porvalis support");
}

TEST(CopyLine, EqualWhenBothLinesAre) {
    EXPECT_EQ((Copy::Line{"A", "B"}), (Copy::Line{"A", "B"}));
    EXPECT_NE((Copy::Line{"A", "B"}), (Copy::Line{"A", "C"}));
    EXPECT_NE((Copy::Line{"A", "B"}), (Copy::Line{"X", "B"}));
}

TEST_F(CopyFixture, LongDatesAreUtcDaysInTheFormattingLocale) {
    const std::unique_ptr<icu::TimeZone> original(icu::TimeZone::createDefault());
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Honolulu"}) {
        SCOPED_TRACE(zone);
        support::ScopedEnv tz{{"TZ", zone}};
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        EXPECT_EQ(Copy::longDate(0), "January 1, 1970");
        EXPECT_EQ(Copy::longDate(-1), "December 31, 1969");
        EXPECT_EQ(Copy::longDate(19723), "January 1, 2024");
    }
    icu::TimeZone::setDefault(*original);

    kestrin::Formatting::setLocale(icu::Locale("de_DE"));
    EXPECT_EQ(Copy::longDate(19723), "1. Januar 2024");
    kestrin::Formatting::setLocale(icu::Locale("en_GB"));
    EXPECT_EQ(Copy::longDate(19723), "1 January 2024");
}
