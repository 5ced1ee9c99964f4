#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "KestrinKit/Lists/TickState.h"
#include "KestrinKit/Text/StringTable.h"
#include "Platform/Bundle/Bundle.h"

// Every text the family kit shows. Each accessor looks up one fixed key in the kit's string table
// and falls back to the English default it carries; arguments are filled into whichever format the
// lookup yields. Texts marked "not looked up" are composed directly and stay English.
namespace kestrin::Copy {

// A message of two lines.
struct Line {
    std::string title;
    std::string detail;
    friend bool operator==(const Line&, const Line&) = default;
};

// The lookup of a text without arguments in the kit's table.
std::string text(std::string_view key, std::string_view english);
// The kit's resource bundle "KestrinKit_KestrinKit.bundle", found on first use.
const platform::Bundle& bundle();
// The kit's string table, for lookups with arguments outside this catalogue.
const StringTable& table();
// The long date of a day counted from 1970-01-01, in UTC and the shared formatting locale.
std::string longDate(std::int64_t daysSince1970);

std::string switchOn();
std::string switchOff();
std::string onboardingStepOf(std::int64_t step, std::int64_t steps);
std::string released(std::int64_t daysSince1970);

namespace Settings {
std::string tabGeneral();
std::string tabAbout();
std::string openAtLogin();
std::string needsApproval();
std::string openLoginItems();
std::string loginFailed();
// What the login entry starts instead of this copy, and why this copy does not take its place.
std::string loginOpensOther(std::string_view program);
std::string loginCopyUnsafe(std::string_view path);
std::string loginLinkRefused(std::string_view link);
// The folder that holds this copy does not answer (a network mount whose server went away).
std::string loginUnanswered(std::string_view folder);
std::string updates();
std::string updatesDetail();
std::string updatesNotSetUp();
std::string checkForUpdates();
std::string version(std::string_view version);
std::string siteLink(std::string_view productName);
std::string supportLine(std::string_view email);
std::string otherApps(std::string_view boxName);
std::string download();
std::string privacy(std::string_view productName);
std::string getAllInBox(std::string_view boxName);
// Not looked up: the subject of a support e-mail is read by the maker, in English.
std::string supportSubject(std::string_view productName);
// Not looked up: the maker's company name.
std::string maker();
}  // namespace Settings

namespace Diagnostics {
std::string button();
std::string caption(std::string_view email, std::string_view productName);
std::string title();
std::string lead();
std::string openInMail();
std::string copy();
std::string cancel();
// The report's log part holds at most 200 lines, and the footer says so.
std::string footer(std::string_view appName);
// Not looked up: "<name> report <version> (<build>)".
std::string subject(std::string_view name, std::string_view version, std::string_view build);
}  // namespace Diagnostics

// A permission is given by its identifier and `pane`, the names that lead to it in System Settings.
namespace Permission {
std::string goTo(std::span<const std::string> pane);
std::string turnOn(std::string_view productName);
std::string notListed(std::string_view productName);
std::string stuck(std::string_view productName);
std::string stuckAddAgain(std::string_view productName);
std::string open();
std::string quitReopen();
std::string waiting();
std::string granted();
std::string againTitle(std::string_view id, std::span<const std::string> pane);
std::string againDetail(std::string_view id, std::span<const std::string> pane, std::string_view productName);
// The name under which the user finds the permission: a looked-up name for the known ones, else
// the last name of its pane, else its identifier.
std::string shortName(std::string_view id, std::span<const std::string> pane);
}  // namespace Permission

namespace Shortcuts {
std::string recording();
std::string notSet();
std::string needsModifier();
std::string clear();
std::string help();
std::string sameAs(std::span<const std::string> names);
std::string system();
}  // namespace Shortcuts

namespace Keys {
std::string control();
std::string option();
std::string shift();
std::string command();
// The name of a special key by its virtual key code; none for keys shown by their character.
std::optional<std::string> name(std::uint16_t keyCode);
}  // namespace Keys

namespace Ticks {
std::string state(TickState state);
// "2 of 5 ticked", followed by the size text when one is given.
std::string count(std::int64_t ticked, std::int64_t rows,
                  const std::optional<std::string>& size = std::nullopt);
std::string selected(std::int64_t count);
std::string allShown();
std::string none();
std::string noneShown();
}  // namespace Ticks

namespace Doing {
std::string cancel();
std::string undo();
std::string stop();
std::string showFolder(std::string_view folderName);
}  // namespace Doing

namespace Flow {
// The fraction done, 0 to 1, as a percentage.
std::string busy(double fraction);
std::string working();
std::string skipped(std::int64_t count);
std::string copy();
std::string putBack();
std::string changedMind();
}  // namespace Flow

namespace Tools {
std::string more();
// Not looked up: the tool names as a conjunction list.
std::string list(std::span<const std::string> names);
}  // namespace Tools

namespace MenuBar {
std::string markLabel(std::string_view appName, bool paused);
std::string showIcon();
std::string showIconDetail(std::string_view appName);
}  // namespace MenuBar

namespace Find {
std::string prompt();
std::string nothing();
std::string nothingLine();
std::string clear();
std::string shown(std::int64_t shown, std::int64_t rows);
}  // namespace Find

namespace Menus {
std::string about(std::string_view appName);
std::string settings();
std::string quit(std::string_view appName);
std::string file();
std::string edit();
std::string view();
std::string undo();
std::string redo();
std::string cut();
std::string copy();
std::string paste();
std::string selectAll();
std::string find();
std::string window();
std::string minimize();
std::string zoom();
std::string close();
std::string help();
std::string helpFor(std::string_view appName);
}  // namespace Menus

}  // namespace kestrin::Copy
