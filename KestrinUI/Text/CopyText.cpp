#include "KestrinUI/Text/CopyText.h"

#include <optional>
#include <string>
#include <vector>

#include "KestrinKit/Text/Copy.h"

namespace kestrin::ui {
namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QVariant optionalQml(const std::optional<std::string>& value) {
    return value ? QVariant(text(*value)) : QVariant();
}

std::optional<std::string> optionalText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString().toStdString();
}

std::vector<std::string> strings(const QStringList& list) {
    std::vector<std::string> converted;
    converted.reserve(static_cast<std::size_t>(list.size()));
    for (const auto& item : list) converted.push_back(item.toStdString());
    return converted;
}

}  // namespace

QString CopyText::switchOn() const {
    return text(Copy::switchOn());
}
QString CopyText::switchOff() const {
    return text(Copy::switchOff());
}
QString CopyText::onboardingStepOf(qint64 step, qint64 steps) const {
    return text(Copy::onboardingStepOf(step, steps));
}
QString CopyText::released(qint64 daysSince1970) const {
    return text(Copy::released(daysSince1970));
}
QString CopyText::settingsTabGeneral() const {
    return text(Copy::Settings::tabGeneral());
}
QString CopyText::settingsTabAbout() const {
    return text(Copy::Settings::tabAbout());
}
QString CopyText::settingsOpenAtLogin() const {
    return text(Copy::Settings::openAtLogin());
}
QString CopyText::settingsNeedsApproval() const {
    return text(Copy::Settings::needsApproval());
}
QString CopyText::settingsOpenLoginItems() const {
    return text(Copy::Settings::openLoginItems());
}
QString CopyText::settingsLoginFailed() const {
    return text(Copy::Settings::loginFailed());
}
QString CopyText::settingsUpdates() const {
    return text(Copy::Settings::updates());
}
QString CopyText::settingsUpdatesDetail() const {
    return text(Copy::Settings::updatesDetail());
}
QString CopyText::settingsUpdatesNotSetUp() const {
    return text(Copy::Settings::updatesNotSetUp());
}
QString CopyText::settingsCheckForUpdates() const {
    return text(Copy::Settings::checkForUpdates());
}
QString CopyText::settingsVersion(const QString& version) const {
    return text(Copy::Settings::version(version.toStdString()));
}
QString CopyText::settingsSiteLink(const QString& productName) const {
    return text(Copy::Settings::siteLink(productName.toStdString()));
}
QString CopyText::settingsSupportLine(const QString& email) const {
    return text(Copy::Settings::supportLine(email.toStdString()));
}
QString CopyText::settingsOtherApps(const QString& boxName) const {
    return text(Copy::Settings::otherApps(boxName.toStdString()));
}
QString CopyText::settingsDownload() const {
    return text(Copy::Settings::download());
}
QString CopyText::settingsPrivacy(const QString& productName) const {
    return text(Copy::Settings::privacy(productName.toStdString()));
}
QString CopyText::settingsGetAllInBox(const QString& boxName) const {
    return text(Copy::Settings::getAllInBox(boxName.toStdString()));
}
QString CopyText::settingsSupportSubject(const QString& productName) const {
    return text(Copy::Settings::supportSubject(productName.toStdString()));
}
QString CopyText::settingsMaker() const {
    return text(Copy::Settings::maker());
}
QString CopyText::diagnosticsButton() const {
    return text(Copy::Diagnostics::button());
}
QString CopyText::diagnosticsCaption(const QString& email, const QString& productName) const {
    return text(Copy::Diagnostics::caption(email.toStdString(), productName.toStdString()));
}
QString CopyText::diagnosticsTitle() const {
    return text(Copy::Diagnostics::title());
}
QString CopyText::diagnosticsLead() const {
    return text(Copy::Diagnostics::lead());
}
QString CopyText::diagnosticsOpenInMail() const {
    return text(Copy::Diagnostics::openInMail());
}
QString CopyText::diagnosticsCopy() const {
    return text(Copy::Diagnostics::copy());
}
QString CopyText::diagnosticsCancel() const {
    return text(Copy::Diagnostics::cancel());
}
QString CopyText::diagnosticsFooter(const QString& appName) const {
    return text(Copy::Diagnostics::footer(appName.toStdString()));
}
QString CopyText::diagnosticsSubject(const QString& name, const QString& version,
                                     const QString& build) const {
    return text(Copy::Diagnostics::subject(name.toStdString(), version.toStdString(), build.toStdString()));
}
QString CopyText::permissionGoTo(const QStringList& pane) const {
    return text(Copy::Permission::goTo(strings(pane)));
}
QString CopyText::permissionTurnOn(const QString& productName) const {
    return text(Copy::Permission::turnOn(productName.toStdString()));
}
QString CopyText::permissionNotListed(const QString& productName) const {
    return text(Copy::Permission::notListed(productName.toStdString()));
}
QString CopyText::permissionStuck(const QString& productName) const {
    return text(Copy::Permission::stuck(productName.toStdString()));
}
QString CopyText::permissionStuckAddAgain(const QString& productName) const {
    return text(Copy::Permission::stuckAddAgain(productName.toStdString()));
}
QString CopyText::permissionOpen() const {
    return text(Copy::Permission::open());
}
QString CopyText::permissionQuitReopen() const {
    return text(Copy::Permission::quitReopen());
}
QString CopyText::permissionWaiting() const {
    return text(Copy::Permission::waiting());
}
QString CopyText::permissionGranted() const {
    return text(Copy::Permission::granted());
}
QString CopyText::permissionAgainTitle(const QString& id, const QStringList& pane) const {
    return text(Copy::Permission::againTitle(id.toStdString(), strings(pane)));
}
QString CopyText::permissionAgainDetail(const QString& id, const QStringList& pane,
                                        const QString& productName) const {
    return text(Copy::Permission::againDetail(id.toStdString(), strings(pane), productName.toStdString()));
}
QString CopyText::permissionShortName(const QString& id, const QStringList& pane) const {
    return text(Copy::Permission::shortName(id.toStdString(), strings(pane)));
}
QString CopyText::shortcutsRecording() const {
    return text(Copy::Shortcuts::recording());
}
QString CopyText::shortcutsNotSet() const {
    return text(Copy::Shortcuts::notSet());
}
QString CopyText::shortcutsNeedsModifier() const {
    return text(Copy::Shortcuts::needsModifier());
}
QString CopyText::shortcutsClear() const {
    return text(Copy::Shortcuts::clear());
}
QString CopyText::shortcutsHelp() const {
    return text(Copy::Shortcuts::help());
}
QString CopyText::shortcutsSameAs(const QStringList& names) const {
    return text(Copy::Shortcuts::sameAs(strings(names)));
}
QString CopyText::shortcutsSystem() const {
    return text(Copy::Shortcuts::system());
}
QString CopyText::keysControl() const {
    return text(Copy::Keys::control());
}
QString CopyText::keysOption() const {
    return text(Copy::Keys::option());
}
QString CopyText::keysShift() const {
    return text(Copy::Keys::shift());
}
QString CopyText::keysCommand() const {
    return text(Copy::Keys::command());
}
QVariant CopyText::keysName(int keyCode) const {
    return optionalQml(Copy::Keys::name(static_cast<std::uint16_t>(keyCode)));
}
QString CopyText::ticksState(int state) const {
    return text(Copy::Ticks::state(static_cast<TickState>(state)));
}
QString CopyText::ticksCount(qint64 ticked, qint64 rows, const QVariant& size) const {
    return text(Copy::Ticks::count(ticked, rows, optionalText(size)));
}
QString CopyText::ticksSelected(qint64 count) const {
    return text(Copy::Ticks::selected(count));
}
QString CopyText::ticksAllShown() const {
    return text(Copy::Ticks::allShown());
}
QString CopyText::ticksNone() const {
    return text(Copy::Ticks::none());
}
QString CopyText::ticksNoneShown() const {
    return text(Copy::Ticks::noneShown());
}
QString CopyText::doingCancel() const {
    return text(Copy::Doing::cancel());
}
QString CopyText::doingUndo() const {
    return text(Copy::Doing::undo());
}
QString CopyText::doingStop() const {
    return text(Copy::Doing::stop());
}
QString CopyText::doingShowFolder(const QString& folderName) const {
    return text(Copy::Doing::showFolder(folderName.toStdString()));
}
QString CopyText::flowBusy(double fraction) const {
    return text(Copy::Flow::busy(fraction));
}
QString CopyText::flowWorking() const {
    return text(Copy::Flow::working());
}
QString CopyText::flowSkipped(qint64 count) const {
    return text(Copy::Flow::skipped(count));
}
QString CopyText::flowCopy() const {
    return text(Copy::Flow::copy());
}
QString CopyText::flowPutBack() const {
    return text(Copy::Flow::putBack());
}
QString CopyText::flowChangedMind() const {
    return text(Copy::Flow::changedMind());
}
QString CopyText::toolsMore() const {
    return text(Copy::Tools::more());
}
QString CopyText::toolsList(const QStringList& names) const {
    return text(Copy::Tools::list(strings(names)));
}
QString CopyText::menuBarMarkLabel(const QString& appName, bool paused) const {
    return text(Copy::MenuBar::markLabel(appName.toStdString(), paused));
}
QString CopyText::menuBarShowIcon() const {
    return text(Copy::MenuBar::showIcon());
}
QString CopyText::menuBarShowIconDetail(const QString& appName) const {
    return text(Copy::MenuBar::showIconDetail(appName.toStdString()));
}
QString CopyText::findPrompt() const {
    return text(Copy::Find::prompt());
}
QString CopyText::findNothing() const {
    return text(Copy::Find::nothing());
}
QString CopyText::findNothingLine() const {
    return text(Copy::Find::nothingLine());
}
QString CopyText::findClear() const {
    return text(Copy::Find::clear());
}
QString CopyText::findShown(qint64 shown, qint64 rows) const {
    return text(Copy::Find::shown(shown, rows));
}
QString CopyText::menusSettings() const {
    return text(Copy::Menus::settings());
}
QString CopyText::menusQuit(const QString& appName) const {
    return text(Copy::Menus::quit(appName.toStdString()));
}
QString CopyText::menusFile() const {
    return text(Copy::Menus::file());
}
QString CopyText::menusEdit() const {
    return text(Copy::Menus::edit());
}
QString CopyText::menusView() const {
    return text(Copy::Menus::view());
}
QString CopyText::menusUndo() const {
    return text(Copy::Menus::undo());
}
QString CopyText::menusRedo() const {
    return text(Copy::Menus::redo());
}
QString CopyText::menusCut() const {
    return text(Copy::Menus::cut());
}
QString CopyText::menusCopy() const {
    return text(Copy::Menus::copy());
}
QString CopyText::menusPaste() const {
    return text(Copy::Menus::paste());
}
QString CopyText::menusSelectAll() const {
    return text(Copy::Menus::selectAll());
}
QString CopyText::menusFind() const {
    return text(Copy::Menus::find());
}
QString CopyText::menusWindow() const {
    return text(Copy::Menus::window());
}
QString CopyText::menusMinimize() const {
    return text(Copy::Menus::minimize());
}
QString CopyText::menusClose() const {
    return text(Copy::Menus::close());
}
QString CopyText::menusHelp() const {
    return text(Copy::Menus::help());
}
QString CopyText::menusHelpFor(const QString& appName) const {
    return text(Copy::Menus::helpFor(appName.toStdString()));
}

}  // namespace kestrin::ui
