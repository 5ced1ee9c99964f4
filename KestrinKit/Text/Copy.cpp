/*
 * Supplies the wording of the user interface. Most functions pair a key with their arguments and
 * pass them through `look` to one shared string table, which also receives the English text that
 * belongs to the key. A few texts are put together here without a lookup, and lists and
 * percentages come from `Formatting`. The table and the bundle it reads are made on first use and
 * then kept. Arguments travel by position, without names, so their order and number in a call must
 * change together with the wording.
 */
#include "KestrinKit/Text/Copy.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include "BuildSettings.h"
#include "KestrinKit/Text/CopyKeys.h"
#include "KestrinKit/Text/Formatting.h"

namespace kestrin::Copy {
namespace {

// Its address tells the bundle search which file holds this module's code.
const char bundleMarker = 0;

// Made on the first call and kept until exit. A function-local static is initialised once even
// when several threads call at the same time, and it is ready for callers that run during static
// initialisation.
const ModuleBundle& moduleBundle() {
    static const ModuleBundle bundle("KestrinKit_KestrinKit", &bundleMarker);
    return bundle;
}

// Both overloads hand over the English text beside the key, so a call site names only the key.
std::string look(const CopyKey& key) {
    return table().text(key.key, key.english);
}

// Chosen when a braced list follows the key; the list's order is the order in which the table
// receives the arguments.
std::string look(const CopyKey& key, const std::vector<FormatArgument>& arguments) {
    return table().format(key.key, key.english, arguments);
}

// Day 0 gives "1970-01-01", day 31 gives "1970-02-01" and day -1 gives "1969-12-31". Month and day
// are padded to two digits, the year is not padded.
std::string isoDate(std::int64_t daysSince1970) {
    const std::chrono::year_month_day day{std::chrono::sys_days{std::chrono::days{daysSince1970}}};
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Puts the separator between names only: "A" and "B" with " > " give "A > B", one name stands
// alone, and no names give an empty text.
std::string joined(std::span<const std::string> names, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) result += separator;
        result += names[i];
    }
    return result;
}

}  // namespace

// For callers that bring their own key and English text instead of a `CopyKey`; it reads the same
// table as the functions below.
std::string text(std::string_view key, std::string_view english) {
    return table().text(key, english);
}

const platform::Bundle& bundle() {
    return moduleBundle().bundle();
}

// The bundle is complete before the table's constructor runs, so it is also destroyed after the
// table, and whatever the table keeps of it stays valid.
const StringTable& table() {
    static const StringTable strings(moduleBundle());
    return strings;
}

// Formats a calendar day, counted from 1 January 1970, in the long style of the locale that
// `Formatting` gives. The count has no time zone of its own, so the whole calculation stays in
// UTC.
std::string longDate(std::int64_t daysSince1970) {
    // ICU hands over ownership of the format, and the pointer frees it on both ways out.
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kLong, Formatting::locale()));
    // Without date data for the locale the day is still shown, as year-month-day.
    if (!format) return isoDate(daysSince1970);
    // The value formatted below is midnight UTC. In a zone west of Greenwich it would still be the
    // evening before, so day 0 would read as 31 December 1969. The format takes ownership of the
    // zone, so it must not be deleted here.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString result;
    // ICU counts in milliseconds held as a double: day 1 becomes 86,400,000. The cast comes first
    // so that the multiplication is done in floating point and cannot overflow an integer.
    format->format(static_cast<UDate>(daysSince1970) * 86400.0 * 1000.0, result);
    std::string text;
    result.toUTF8String(text);
    return text;
}

std::string switchOn() {
    return look(copyKey("switch.on"));
}
std::string switchOff() {
    return look(copyKey("switch.off"));
}
// The current step goes first and the total second.
std::string onboardingStepOf(std::int64_t step, std::int64_t steps) {
    return look(copyKey("onboarding.stepOf"), {step, steps});
}
// The date is already formatted for the locale when it goes into the sentence, so the table
// receives finished text and not a day count.
std::string released(std::int64_t daysSince1970) {
    return look(copyKey("updates.released"), {longDate(daysSince1970)});
}

namespace Settings {
std::string tabGeneral() {
    return look(copyKey("settings.tab.general"));
}
std::string tabAbout() {
    return look(copyKey("settings.tab.about"));
}
std::string openAtLogin() {
    return look(copyKey("settings.openAtLogin"));
}
std::string needsApproval() {
    return look(copyKey("settings.needsApproval"));
}
std::string openLoginItems() {
    return look(copyKey("settings.openLoginItems"));
}
std::string loginFailed() {
    return look(copyKey("settings.loginFailed"));
}
std::string loginOpensOther(std::string_view program) {
    return look(copyKey("settings.loginOpensOther"), {std::string(program)});
}
std::string loginCopyUnsafe(std::string_view path) {
    return look(copyKey("settings.loginCopyUnsafe"), {std::string(path)});
}
std::string loginUnanswered(std::string_view folder) {
    return look(copyKey("settings.loginUnanswered"), {std::string(folder)});
}
std::string loginLinkRefused(std::string_view link) {
    return look(copyKey("settings.loginLinkRefused"), {std::string(link)});
}
std::string updates() {
    return look(copyKey("settings.updates"));
}
std::string updatesDetail() {
    return look(copyKey("settings.updatesDetail"));
}
std::string updatesNotSetUp() {
    return look(copyKey("settings.updatesNotSetUp"));
}
std::string checkForUpdates() {
    return look(copyKey("settings.checkForUpdates"));
}
std::string version(std::string_view version) {
    // Inside the body `version` is the parameter, which hides the function of the same name.
    return look(copyKey("settings.version"), {std::string(version)});
}
std::string siteLink(std::string_view productName) {
    return look(copyKey("settings.siteLink"), {std::string(productName)});
}
std::string supportLine(std::string_view email) {
    return look(copyKey("settings.supportLine"), {std::string(email)});
}
std::string otherApps(std::string_view boxName) {
    return look(copyKey("settings.otherApps"), {std::string(boxName)});
}
std::string download() {
    return look(copyKey("settings.download"));
}
std::string privacy(std::string_view productName) {
    return look(copyKey("settings.privacy"), {std::string(productName)});
}
std::string getAllInBox(std::string_view boxName) {
    return look(copyKey("settings.getAllInBox"), {std::string(boxName)});
}
// Put together here and not looked up, so it reads the same in every language: "Notes" gives
// "Notes support".
std::string supportSubject(std::string_view productName) {
    return std::string(productName) + " support";
}
// Comes from the build settings, not from the table, so it is not translated.
std::string maker() {
    return build::makerName;
}
}  // namespace Settings

namespace Diagnostics {
std::string button() {
    return look(copyKey("diagnostics.button"));
}
std::string caption(std::string_view email, std::string_view productName) {
    return look(copyKey("diagnostics.caption"), {std::string(email), std::string(productName)});
}
std::string title() {
    return look(copyKey("diagnostics.title"));
}
std::string lead() {
    return look(copyKey("diagnostics.lead"));
}
std::string openInMail() {
    return look(copyKey("diagnostics.openInMail"));
}
std::string copy() {
    return look(copyKey("diagnostics.copy"));
}
std::string cancel() {
    return look(copyKey("diagnostics.cancel"));
}
std::string footer(std::string_view appName) {
    // The braces fix the number's type at 64 bits, the same integer type as the counts passed
    // elsewhere in these functions.
    return look(copyKey("diagnostics.footer"), {std::string(appName), std::int64_t{200}});
}
// Not looked up, so it does not vary with the language: "Notes", "1.2" and "34" give "Notes report
// 1.2 (34)".
std::string subject(std::string_view name, std::string_view version, std::string_view build) {
    return std::string(name) + " report " + std::string(version) + " (" + std::string(build) + ")";
}
}  // namespace Diagnostics

namespace Permission {
// `pane` is a path from the outermost name to the innermost; it reaches the table as one argument,
// such as "Privacy > Camera".
std::string goTo(std::span<const std::string> pane) {
    return look(copyKey("permission.goTo"), {joined(pane, " > ")});
}
std::string turnOn(std::string_view productName) {
    return look(copyKey("permission.turnOn"), {std::string(productName)});
}
std::string notListed(std::string_view productName) {
    return look(copyKey("permission.notListed"), {std::string(productName)});
}
std::string stuck(std::string_view productName) {
    const std::string name(productName);
    // The name is passed once for each position that takes it, so a wording with more or fewer
    // mentions needs a change here too.
    return look(copyKey("permission.stuck"), {name, name});
}
std::string stuckAddAgain(std::string_view productName) {
    const std::string name(productName);
    // Three positions take the name here, against two in `stuck`.
    return look(copyKey("permission.stuckAddAgain"), {name, name, name});
}
std::string open() {
    return look(copyKey("permission.open"));
}
std::string quitReopen() {
    return look(copyKey("permission.quitReopen"));
}
std::string waiting() {
    return look(copyKey("permission.waiting"));
}
std::string granted() {
    return look(copyKey("permission.granted"));
}
// Names the permission through `shortName`, so an id without wording of its own still gets a title
// from its pane.
std::string againTitle(std::string_view id, std::span<const std::string> pane) {
    return look(copyKey("permission.againTitle"), {shortName(id, pane)});
}
std::string againDetail(std::string_view id, std::span<const std::string> pane,
                        std::string_view productName) {
    // The product's name comes first and the permission's second; both are plain text, so a swap
    // would compile and only show in the sentence.
    return look(copyKey("permission.againDetail"), {std::string(productName), shortName(id, pane)});
}
// Three ids have a wording of their own. Others use the last name of the pane path, so id "camera"
// with "Privacy" and "Camera" gives "Camera". The ids are compared exactly, including case.
std::string shortName(std::string_view id, std::span<const std::string> pane) {
    if (id == "screenRecording") return look(copyKey("permission.short.screenRecording"));
    if (id == "accessibility") return look(copyKey("permission.short.accessibility"));
    if (id == "fullDiskAccess") return look(copyKey("permission.short.fullDiskAccess"));
    // `back` on an empty span is undefined, so an empty path falls back to the id itself.
    return pane.empty() ? std::string(id) : pane.back();
}
}  // namespace Permission

namespace Shortcuts {
std::string recording() {
    return look(copyKey("shortcut.recording"));
}
std::string notSet() {
    return look(copyKey("shortcut.notSet"));
}
std::string needsModifier() {
    return look(copyKey("shortcut.needsModifier"));
}
std::string clear() {
    return look(copyKey("shortcut.clear"));
}
std::string help() {
    return look(copyKey("shortcut.help"));
}
// The names are first joined into one text by `Formatting::list`, so the table receives a single
// argument however many names clash.
std::string sameAs(std::span<const std::string> names) {
    return look(copyKey("shortcut.sameAs"), {Formatting::list(names)});
}
std::string system() {
    return look(copyKey("shortcut.system"));
}
}  // namespace Shortcuts

namespace Keys {
std::string control() {
    return look(copyKey("key.control"));
}
std::string option() {
    return look(copyKey("key.option"));
}
std::string shift() {
    return look(copyKey("key.shift"));
}
std::string command() {
    return look(copyKey("key.command"));
}
// Names the keys that have a word instead of a character, by macOS virtual key code. Return (36)
// and Enter (76) are separate keys, as are Delete (51) and Forward Delete (117), so each has its
// own wording.
std::optional<std::string> name(std::uint16_t keyCode) {
    switch (keyCode) {
        case 36:
            return look(copyKey("key.return"));
        case 48:
            return look(copyKey("key.tab"));
        case 49:
            return look(copyKey("key.space"));
        case 51:
            return look(copyKey("key.delete"));
        case 53:
            return look(copyKey("key.escape"));
        case 76:
            return look(copyKey("key.enter"));
        case 115:
            return look(copyKey("key.home"));
        case 116:
            return look(copyKey("key.pageUp"));
        case 117:
            return look(copyKey("key.forwardDelete"));
        case 119:
            return look(copyKey("key.end"));
        case 121:
            return look(copyKey("key.pageDown"));
        case 123:
            return look(copyKey("key.left"));
        case 124:
            return look(copyKey("key.right"));
        case 125:
            return look(copyKey("key.down"));
        case 126:
            return look(copyKey("key.up"));
        // A code not listed, such as 40, has no name here, and the caller must find a label for it
        // elsewhere.
        default:
            return std::nullopt;
    }
}
}  // namespace Keys

namespace Ticks {
std::string state(TickState state) {
    switch (state) {
        case TickState::on:
            return look(copyKey("tick.on"));
        case TickState::off:
            return look(copyKey("tick.off"));
        // Leaves the switch for the return below, which also covers a value outside the three
        // states, so the function cannot end without a text.
        case TickState::mixed:
            break;
    }
    return look(copyKey("tick.mixed"));
}
// Works in two passes when there is a size: with 3, 10 and "2 MB", the first text is made from 3
// and 10, and that text and "2 MB" then fill the second one.
std::string count(std::int64_t ticked, std::int64_t rows, const std::optional<std::string>& size) {
    auto counted = look(copyKey("tick.count"), {ticked, rows});
    // Only an absent size stops here; one that is present but empty still takes the longer
    // wording.
    if (!size) return counted;
    return look(copyKey("tick.countSize"), {std::move(counted), *size});
}
std::string selected(std::int64_t count) {
    return look(copyKey("tick.selected"), {count});
}
std::string allShown() {
    return look(copyKey("tick.allShown"));
}
std::string none() {
    return look(copyKey("tick.none"));
}
std::string noneShown() {
    return look(copyKey("tick.noneShown"));
}
}  // namespace Ticks

namespace Doing {
std::string cancel() {
    return look(copyKey("doing.cancel"));
}
// Has a key apart from the one in `Menus::undo`, so either wording can change without the other.
std::string undo() {
    return look(copyKey("doing.undo"));
}
std::string stop() {
    return look(copyKey("doing.stop"));
}
std::string showFolder(std::string_view folderName) {
    return look(copyKey("doing.showFolder"), {std::string(folderName)});
}
}  // namespace Doing

namespace Flow {
std::string busy(double fraction) {
    // Turns a fraction into a whole percentage, rounding halves away from zero: 0.256 becomes 26.
    // Nothing limits the range, so 1.2 would show as 120; the caller must keep the fraction finite
    // and between 0 and 1.
    return look(copyKey("flow.busy"), {Formatting::percent(std::llround(fraction * 100))});
}
std::string working() {
    return look(copyKey("flow.working"));
}
std::string skipped(std::int64_t count) {
    return look(copyKey("flow.skipped"), {count});
}
std::string copy() {
    return look(copyKey("flow.copy"));
}
std::string putBack() {
    return look(copyKey("flow.putBack"));
}
std::string changedMind() {
    return look(copyKey("flow.changedMind"));
}
}  // namespace Flow

namespace Tools {
std::string more() {
    return look(copyKey("tools.more"));
}
// Needs no key, because the result is only the names, joined in the same way as in
// `Shortcuts::sameAs`.
std::string list(std::span<const std::string> names) {
    return Formatting::list(names);
}
}  // namespace Tools

namespace MenuBar {
std::string markLabel(std::string_view appName, bool paused) {
    // Both wordings take the app's name as their one argument, so only the key depends on
    // `paused`.
    return look(paused ? copyKey("menubar.paused") : copyKey("menubar.attention"), {std::string(appName)});
}
std::string showIcon() {
    return look(copyKey("menubar.showIcon"));
}
std::string showIconDetail(std::string_view appName) {
    return look(copyKey("menubar.showIconDetail"), {std::string(appName)});
}
}  // namespace MenuBar

namespace Find {
std::string prompt() {
    return look(copyKey("find.prompt"));
}
std::string nothing() {
    return look(copyKey("find.nothing"));
}
std::string nothingLine() {
    return look(copyKey("find.nothingLine"));
}
std::string clear() {
    return look(copyKey("find.clear"));
}
std::string shown(std::int64_t shown, std::int64_t rows) {
    // Equal counts mean that nothing is filtered out, and one number is enough. This includes 0 of
    // 0, which takes this wording with 0.
    if (shown == rows) return look(copyKey("find.shownAll"), {shown});
    // The visible count goes first and the total second, as in 3 of 10.
    return look(copyKey("find.shownOf"), {shown, rows});
}
}  // namespace Find

namespace Menus {
// The app's name goes in as an argument and is not appended, so a translation can place it where
// its grammar needs it.
std::string about(std::string_view appName) {
    return look(copyKey("menu.about"), {std::string(appName)});
}
std::string settings() {
    return look(copyKey("menu.settings"));
}
std::string quit(std::string_view appName) {
    return look(copyKey("menu.quit"), {std::string(appName)});
}
std::string file() {
    return look(copyKey("menu.file"));
}
std::string edit() {
    return look(copyKey("menu.edit"));
}
std::string view() {
    return look(copyKey("menu.view"));
}
std::string undo() {
    return look(copyKey("menu.undo"));
}
std::string redo() {
    return look(copyKey("menu.redo"));
}
std::string cut() {
    return look(copyKey("menu.cut"));
}
// This key is separate from those of `Flow::copy` and `Diagnostics::copy`, so a change to the
// menu's word leaves those two alone.
std::string copy() {
    return look(copyKey("menu.copy"));
}
std::string paste() {
    return look(copyKey("menu.paste"));
}
std::string selectAll() {
    return look(copyKey("menu.selectAll"));
}
std::string find() {
    return look(copyKey("menu.find"));
}
std::string window() {
    return look(copyKey("menu.window"));
}
std::string minimize() {
    return look(copyKey("menu.minimize"));
}
std::string zoom() {
    return look(copyKey("menu.zoom"));
}
std::string close() {
    return look(copyKey("menu.close"));
}
std::string help() {
    return look(copyKey("menu.help"));
}
// Uses a key of its own beside the one of `help`, because this wording takes the app's name and
// the other takes no argument.
std::string helpFor(std::string_view appName) {
    return look(copyKey("menu.helpFor"), {std::string(appName)});
}
}  // namespace Menus

}  // namespace kestrin::Copy
