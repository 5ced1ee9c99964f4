/*
 * Shows the settings content in a glass window and hands it the model, the tab selection and the
 * update state by name. The component and the selection live as long as this object, so each
 * show() uses the same ones and the chosen tab carries over.
 */
#include "Porvalis/SettingsWindow/SettingsWindow.h"

#include <QQmlEngine>
#include <QQuickItem>

#include "KestrinKit/Colors/AccentPair.h"
#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Windows/EscapeWindow.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

// The selection takes its defaults and its domain from the model's context, so the model must have
// its context by now.
SettingsWindow::SettingsWindow(PorvalisModel& model, QQmlEngine& engine, Updates updates, bool trayAvailable,
                               QObject* parent)
    : QObject(parent),
      model_(model),
      updates_(updates),
      trayAvailable_(trayAvailable),
      component_(
          &engine,
          QUrl(QStringLiteral("qrc:/qt-project.org/imports/Porvalis/SettingsWindow/SettingsRoot.qml"))),
      selection_(model.context().defaults(), model.context().bundleId()),
      glass_(false, true) {}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::show() {
    glass_.show(QString::fromStdString(kestrin::Copy::Porvalis::settingsTitle()), contentSize, nullptr,
                nullptr, &component_,
                {{"model", QVariant::fromValue(&model_)},
                 {"selection", QVariant::fromValue<QObject*>(&selection_)},
                 {"updater", QVariant::fromValue<QObject*>(updates_.updater)},
                 {"updatesConfigured", updates_.configured},
                 {"trayAvailable", trayAvailable_}});
    // A QML error does not throw; it shows as missing content, and the component's error text says
    // why. qCritical logs and returns, so the window is tested separately below.
    if (!glass_.content()) qCritical("%s", qPrintable(component_.errorString()));
    // The accent belongs to the window's Environment, so it can be set only after the glass window
    // has been shown.
    if (auto* window = glass_.window())
        kestrin::ui::Environment::of(window)->setAccent(
            kestrin::ui::Accent::forPair(kestrin::AccentPair::pearl()));
}

}  // namespace porvalis
