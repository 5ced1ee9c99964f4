#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kestrin::ui {

// The foundation kit's texts in QML, one call per accessor (`Copy.settingsOpenAtLogin()`): the
// accessor's namespace in lower camel case followed by its name. Each forwards to kestrin::Copy, so
// QML and C++ show the same words; a tick state is its number (on 0, off 1, mixed 2) and a missing
// optional text is undefined.
class CopyText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Copy)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString switchOn() const;
    Q_INVOKABLE QString switchOff() const;
    Q_INVOKABLE QString onboardingStepOf(qint64 step, qint64 steps) const;
    Q_INVOKABLE QString released(qint64 daysSince1970) const;

    Q_INVOKABLE QString settingsTabGeneral() const;
    Q_INVOKABLE QString settingsTabAbout() const;
    Q_INVOKABLE QString settingsOpenAtLogin() const;
    Q_INVOKABLE QString settingsNeedsApproval() const;
    Q_INVOKABLE QString settingsOpenLoginItems() const;
    Q_INVOKABLE QString settingsLoginFailed() const;
    Q_INVOKABLE QString settingsUpdates() const;
    Q_INVOKABLE QString settingsUpdatesDetail() const;
    Q_INVOKABLE QString settingsUpdatesNotSetUp() const;
    Q_INVOKABLE QString settingsCheckForUpdates() const;
    Q_INVOKABLE QString settingsVersion(const QString& version) const;
    Q_INVOKABLE QString settingsSiteLink(const QString& productName) const;
    Q_INVOKABLE QString settingsSupportLine(const QString& email) const;
    Q_INVOKABLE QString settingsOtherApps(const QString& boxName) const;
    Q_INVOKABLE QString settingsDownload() const;
    Q_INVOKABLE QString settingsPrivacy(const QString& productName) const;
    Q_INVOKABLE QString settingsGetAllInBox(const QString& boxName) const;
    Q_INVOKABLE QString settingsSupportSubject(const QString& productName) const;
    Q_INVOKABLE QString settingsMaker() const;

    Q_INVOKABLE QString diagnosticsButton() const;
    Q_INVOKABLE QString diagnosticsCaption(const QString& email, const QString& productName) const;
    Q_INVOKABLE QString diagnosticsTitle() const;
    Q_INVOKABLE QString diagnosticsLead() const;
    Q_INVOKABLE QString diagnosticsOpenInMail() const;
    Q_INVOKABLE QString diagnosticsCopy() const;
    Q_INVOKABLE QString diagnosticsCancel() const;
    Q_INVOKABLE QString diagnosticsFooter(const QString& appName) const;
    Q_INVOKABLE QString diagnosticsSubject(const QString& name, const QString& version,
                                           const QString& build) const;

    Q_INVOKABLE QString permissionGoTo(const QStringList& pane) const;
    Q_INVOKABLE QString permissionTurnOn(const QString& productName) const;
    Q_INVOKABLE QString permissionNotListed(const QString& productName) const;
    Q_INVOKABLE QString permissionStuck(const QString& productName) const;
    Q_INVOKABLE QString permissionStuckAddAgain(const QString& productName) const;
    Q_INVOKABLE QString permissionOpen() const;
    Q_INVOKABLE QString permissionQuitReopen() const;
    Q_INVOKABLE QString permissionWaiting() const;
    Q_INVOKABLE QString permissionGranted() const;
    Q_INVOKABLE QString permissionAgainTitle(const QString& id, const QStringList& pane) const;
    Q_INVOKABLE QString permissionAgainDetail(const QString& id, const QStringList& pane,
                                              const QString& productName) const;
    Q_INVOKABLE QString permissionShortName(const QString& id, const QStringList& pane) const;

    Q_INVOKABLE QString shortcutsRecording() const;
    Q_INVOKABLE QString shortcutsNotSet() const;
    Q_INVOKABLE QString shortcutsNeedsModifier() const;
    Q_INVOKABLE QString shortcutsClear() const;
    Q_INVOKABLE QString shortcutsHelp() const;
    Q_INVOKABLE QString shortcutsSameAs(const QStringList& names) const;
    Q_INVOKABLE QString shortcutsSystem() const;

    Q_INVOKABLE QString keysControl() const;
    Q_INVOKABLE QString keysOption() const;
    Q_INVOKABLE QString keysShift() const;
    Q_INVOKABLE QString keysCommand() const;
    Q_INVOKABLE QVariant keysName(int keyCode) const;

    Q_INVOKABLE QString ticksState(int state) const;
    Q_INVOKABLE QString ticksCount(qint64 ticked, qint64 rows, const QVariant& size) const;
    Q_INVOKABLE QString ticksSelected(qint64 count) const;
    Q_INVOKABLE QString ticksAllShown() const;
    Q_INVOKABLE QString ticksNone() const;
    Q_INVOKABLE QString ticksNoneShown() const;

    Q_INVOKABLE QString doingCancel() const;
    Q_INVOKABLE QString doingUndo() const;
    Q_INVOKABLE QString doingStop() const;
    Q_INVOKABLE QString doingShowFolder(const QString& folderName) const;

    Q_INVOKABLE QString flowBusy(double fraction) const;
    Q_INVOKABLE QString flowWorking() const;
    Q_INVOKABLE QString flowSkipped(qint64 count) const;
    Q_INVOKABLE QString flowCopy() const;
    Q_INVOKABLE QString flowPutBack() const;
    Q_INVOKABLE QString flowChangedMind() const;

    Q_INVOKABLE QString toolsMore() const;
    Q_INVOKABLE QString toolsList(const QStringList& names) const;

    Q_INVOKABLE QString menuBarMarkLabel(const QString& appName, bool paused) const;
    Q_INVOKABLE QString menuBarShowIcon() const;
    Q_INVOKABLE QString menuBarShowIconDetail(const QString& appName) const;

    Q_INVOKABLE QString findPrompt() const;
    Q_INVOKABLE QString findNothing() const;
    Q_INVOKABLE QString findNothingLine() const;
    Q_INVOKABLE QString findClear() const;
    Q_INVOKABLE QString findShown(qint64 shown, qint64 rows) const;

    Q_INVOKABLE QString menusSettings() const;
    Q_INVOKABLE QString menusQuit(const QString& appName) const;
    Q_INVOKABLE QString menusFile() const;
    Q_INVOKABLE QString menusEdit() const;
    Q_INVOKABLE QString menusView() const;
    Q_INVOKABLE QString menusUndo() const;
    Q_INVOKABLE QString menusRedo() const;
    Q_INVOKABLE QString menusCut() const;
    Q_INVOKABLE QString menusCopy() const;
    Q_INVOKABLE QString menusPaste() const;
    Q_INVOKABLE QString menusSelectAll() const;
    Q_INVOKABLE QString menusFind() const;
    Q_INVOKABLE QString menusWindow() const;
    Q_INVOKABLE QString menusMinimize() const;
    Q_INVOKABLE QString menusClose() const;
    Q_INVOKABLE QString menusHelp() const;
    Q_INVOKABLE QString menusHelpFor(const QString& appName) const;
};

}  // namespace kestrin::ui
