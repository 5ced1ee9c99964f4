#include "KestrinUI/Text/CopyText.h"

#include <optional>
#include <string>
#include <vector>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtText.h"

namespace kestrin::ui {
namespace {

QVariant optionalQml(const std::optional<std::string>& value) {
    return value ? QVariant(qtText(*value)) : QVariant();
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
    return qtText(Copy::switchOn());
}
QString CopyText::switchOff() const {
    return qtText(Copy::switchOff());
}
QString CopyText::onboardingStepOf(qint64 step, qint64 steps) const {
    return qtText(Copy::onboardingStepOf(step, steps));
}
QString CopyText::released(qint64 daysSince1970) const {
    return qtText(Copy::released(daysSince1970));
}
QString CopyText::settingsTabGeneral() const {
    return qtText(Copy::Settings::tabGeneral());
}
QString CopyText::settingsTabAbout() const {
    return qtText(Copy::Settings::tabAbout());
}
QString CopyText::settingsOpenAtLogin() const {
    return qtText(Copy::Settings::openAtLogin());
}
QString CopyText::settingsNeedsApproval() const {
    return qtText(Copy::Settings::needsApproval());
}
QString CopyText::settingsOpenLoginItems() const {
    return qtText(Copy::Settings::openLoginItems());
}
QString CopyText::settingsLoginFailed() const {
    return qtText(Copy::Settings::loginFailed());
}
QString CopyText::settingsUpdates() const {
    return qtText(Copy::Settings::updates());
}
QString CopyText::settingsUpdatesDetail() const {
    return qtText(Copy::Settings::updatesDetail());
}
QString CopyText::settingsUpdatesNotSetUp() const {
    return qtText(Copy::Settings::updatesNotSetUp());
}
QString CopyText::settingsCheckForUpdates() const {
    return qtText(Copy::Settings::checkForUpdates());
}
QString CopyText::settingsVersion(const QString& version) const {
    return qtText(Copy::Settings::version(version.toStdString()));
}
QString CopyText::settingsSiteLink(const QString& productName) const {
    return qtText(Copy::Settings::siteLink(productName.toStdString()));
}
QString CopyText::settingsSupportLine(const QString& email) const {
    return qtText(Copy::Settings::supportLine(email.toStdString()));
}
QString CopyText::settingsOtherApps(const QString& boxName) const {
    return qtText(Copy::Settings::otherApps(boxName.toStdString()));
}
QString CopyText::settingsDownload() const {
    return qtText(Copy::Settings::download());
}
QString CopyText::settingsPrivacy(const QString& productName) const {
    return qtText(Copy::Settings::privacy(productName.toStdString()));
}
QString CopyText::settingsGetAllInBox(const QString& boxName) const {
    return qtText(Copy::Settings::getAllInBox(boxName.toStdString()));
}
QString CopyText::settingsSupportSubject(const QString& productName) const {
    return qtText(Copy::Settings::supportSubject(productName.toStdString()));
}
QString CopyText::settingsMaker() const {
    return qtText(Copy::Settings::maker());
}
QString CopyText::diagnosticsButton() const {
    return qtText(Copy::Diagnostics::button());
}
QString CopyText::diagnosticsCaption(const QString& email, const QString& productName) const {
    return qtText(Copy::Diagnostics::caption(email.toStdString(), productName.toStdString()));
}
QString CopyText::diagnosticsTitle() const {
    return qtText(Copy::Diagnostics::title());
}
QString CopyText::diagnosticsLead() const {
    return qtText(Copy::Diagnostics::lead());
}
QString CopyText::diagnosticsOpenInMail() const {
    return qtText(Copy::Diagnostics::openInMail());
}
QString CopyText::diagnosticsCopy() const {
    return qtText(Copy::Diagnostics::copy());
}
QString CopyText::diagnosticsCancel() const {
    return qtText(Copy::Diagnostics::cancel());
}
QString CopyText::diagnosticsFooter(const QString& appName) const {
    return qtText(Copy::Diagnostics::footer(appName.toStdString()));
}
QString CopyText::diagnosticsSubject(const QString& name, const QString& version,
                                     const QString& build) const {
    return qtText(Copy::Diagnostics::subject(name.toStdString(), version.toStdString(), build.toStdString()));
}
QString CopyText::permissionGoTo(const QStringList& pane) const {
    return qtText(Copy::Permission::goTo(strings(pane)));
}
QString CopyText::permissionTurnOn(const QString& productName) const {
    return qtText(Copy::Permission::turnOn(productName.toStdString()));
}
QString CopyText::permissionNotListed(const QString& productName) const {
    return qtText(Copy::Permission::notListed(productName.toStdString()));
}
QString CopyText::permissionStuck(const QString& productName) const {
    return qtText(Copy::Permission::stuck(productName.toStdString()));
}
QString CopyText::permissionStuckAddAgain(const QString& productName) const {
    return qtText(Copy::Permission::stuckAddAgain(productName.toStdString()));
}
QString CopyText::permissionOpen() const {
    return qtText(Copy::Permission::open());
}
QString CopyText::permissionQuitReopen() const {
    return qtText(Copy::Permission::quitReopen());
}
QString CopyText::permissionWaiting() const {
    return qtText(Copy::Permission::waiting());
}
QString CopyText::permissionGranted() const {
    return qtText(Copy::Permission::granted());
}
QString CopyText::permissionAgainTitle(const QString& id, const QStringList& pane) const {
    return qtText(Copy::Permission::againTitle(id.toStdString(), strings(pane)));
}
QString CopyText::permissionAgainDetail(const QString& id, const QStringList& pane,
                                        const QString& productName) const {
    return qtText(Copy::Permission::againDetail(id.toStdString(), strings(pane), productName.toStdString()));
}
QString CopyText::permissionShortName(const QString& id, const QStringList& pane) const {
    return qtText(Copy::Permission::shortName(id.toStdString(), strings(pane)));
}
QString CopyText::shortcutsRecording() const {
    return qtText(Copy::Shortcuts::recording());
}
QString CopyText::shortcutsNotSet() const {
    return qtText(Copy::Shortcuts::notSet());
}
QString CopyText::shortcutsNeedsModifier() const {
    return qtText(Copy::Shortcuts::needsModifier());
}
QString CopyText::shortcutsClear() const {
    return qtText(Copy::Shortcuts::clear());
}
QString CopyText::shortcutsHelp() const {
    return qtText(Copy::Shortcuts::help());
}
QString CopyText::shortcutsSameAs(const QStringList& names) const {
    return qtText(Copy::Shortcuts::sameAs(strings(names)));
}
QString CopyText::shortcutsSystem() const {
    return qtText(Copy::Shortcuts::system());
}
QString CopyText::keysControl() const {
    return qtText(Copy::Keys::control());
}
QString CopyText::keysOption() const {
    return qtText(Copy::Keys::option());
}
QString CopyText::keysShift() const {
    return qtText(Copy::Keys::shift());
}
QString CopyText::keysCommand() const {
    return qtText(Copy::Keys::command());
}
QVariant CopyText::keysName(int keyCode) const {
    return optionalQml(Copy::Keys::name(static_cast<std::uint16_t>(keyCode)));
}
QString CopyText::ticksState(int state) const {
    return qtText(Copy::Ticks::state(static_cast<TickState>(state)));
}
QString CopyText::ticksCount(qint64 ticked, qint64 rows, const QVariant& size) const {
    return qtText(Copy::Ticks::count(ticked, rows, optionalText(size)));
}
QString CopyText::ticksSelected(qint64 count) const {
    return qtText(Copy::Ticks::selected(count));
}
QString CopyText::ticksAllShown() const {
    return qtText(Copy::Ticks::allShown());
}
QString CopyText::ticksNone() const {
    return qtText(Copy::Ticks::none());
}
QString CopyText::ticksNoneShown() const {
    return qtText(Copy::Ticks::noneShown());
}
QString CopyText::doingCancel() const {
    return qtText(Copy::Doing::cancel());
}
QString CopyText::doingUndo() const {
    return qtText(Copy::Doing::undo());
}
QString CopyText::doingStop() const {
    return qtText(Copy::Doing::stop());
}
QString CopyText::doingShowFolder(const QString& folderName) const {
    return qtText(Copy::Doing::showFolder(folderName.toStdString()));
}
QString CopyText::flowBusy(double fraction) const {
    return qtText(Copy::Flow::busy(fraction));
}
QString CopyText::flowWorking() const {
    return qtText(Copy::Flow::working());
}
QString CopyText::flowSkipped(qint64 count) const {
    return qtText(Copy::Flow::skipped(count));
}
QString CopyText::flowCopy() const {
    return qtText(Copy::Flow::copy());
}
QString CopyText::flowPutBack() const {
    return qtText(Copy::Flow::putBack());
}
QString CopyText::flowChangedMind() const {
    return qtText(Copy::Flow::changedMind());
}
QString CopyText::toolsMore() const {
    return qtText(Copy::Tools::more());
}
QString CopyText::toolsList(const QStringList& names) const {
    return qtText(Copy::Tools::list(strings(names)));
}
QString CopyText::menuBarMarkLabel(const QString& appName, bool paused) const {
    return qtText(Copy::MenuBar::markLabel(appName.toStdString(), paused));
}
QString CopyText::menuBarShowIcon() const {
    return qtText(Copy::MenuBar::showIcon());
}
QString CopyText::menuBarShowIconDetail(const QString& appName) const {
    return qtText(Copy::MenuBar::showIconDetail(appName.toStdString()));
}
QString CopyText::findPrompt() const {
    return qtText(Copy::Find::prompt());
}
QString CopyText::findNothing() const {
    return qtText(Copy::Find::nothing());
}
QString CopyText::findNothingLine() const {
    return qtText(Copy::Find::nothingLine());
}
QString CopyText::findClear() const {
    return qtText(Copy::Find::clear());
}
QString CopyText::findShown(qint64 shown, qint64 rows) const {
    return qtText(Copy::Find::shown(shown, rows));
}
QString CopyText::menusSettings() const {
    return qtText(Copy::Menus::settings());
}
QString CopyText::menusQuit(const QString& appName) const {
    return qtText(Copy::Menus::quit(appName.toStdString()));
}
QString CopyText::menusFile() const {
    return qtText(Copy::Menus::file());
}
QString CopyText::menusEdit() const {
    return qtText(Copy::Menus::edit());
}
QString CopyText::menusView() const {
    return qtText(Copy::Menus::view());
}
QString CopyText::menusUndo() const {
    return qtText(Copy::Menus::undo());
}
QString CopyText::menusRedo() const {
    return qtText(Copy::Menus::redo());
}
QString CopyText::menusCut() const {
    return qtText(Copy::Menus::cut());
}
QString CopyText::menusCopy() const {
    return qtText(Copy::Menus::copy());
}
QString CopyText::menusPaste() const {
    return qtText(Copy::Menus::paste());
}
QString CopyText::menusSelectAll() const {
    return qtText(Copy::Menus::selectAll());
}
QString CopyText::menusFind() const {
    return qtText(Copy::Menus::find());
}
QString CopyText::menusWindow() const {
    return qtText(Copy::Menus::window());
}
QString CopyText::menusMinimize() const {
    return qtText(Copy::Menus::minimize());
}
QString CopyText::menusClose() const {
    return qtText(Copy::Menus::close());
}
QString CopyText::menusHelp() const {
    return qtText(Copy::Menus::help());
}
QString CopyText::menusHelpFor(const QString& appName) const {
    return qtText(Copy::Menus::helpFor(appName.toStdString()));
}

}  // namespace kestrin::ui
