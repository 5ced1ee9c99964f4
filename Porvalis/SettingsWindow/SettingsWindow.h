#pragma once
#include <QObject>
#include <QQmlComponent>
#include <QSizeF>

#include "KestrinUI/Windows/GlassWindow.h"
#include "Porvalis/SettingsWindow/SettingsSelection.h"

class QQmlEngine;

namespace porvalis {

class PorvalisModel;

// The hub's settings window: the kit's glass window, not resizable and closing on Escape, showing
// SettingsRoot for the model, the remembered tab and the self-updater, in the pearl accent. Made
// once; closing hides it (its content goes) and the next show brings back the same window on the
// same tab. Main thread.
class SettingsWindow : public QObject {
    Q_OBJECT

public:
    // What the General tab's updates row reads: the self-updater (an object with `canCheck`; none:
    // a check can never start) and whether it has an updater controller in this build.
    struct Updates {
        QObject* updater = nullptr;
        bool configured = false;
    };

    static constexpr QSizeF contentSize{640, 420};

    // The model must outlive the window. Without `trayAvailable` the menu-bar switch reads off.
    SettingsWindow(PorvalisModel& model, QQmlEngine& engine, Updates updates, bool trayAvailable,
                   QObject* parent = nullptr);
    ~SettingsWindow() override;

    // Shows the window titled "Porvalis Settings", made and centred on the first show, brought to
    // the front on every show.
    void show();

    kestrin::ui::GlassWindow& glass() { return glass_; }
    SettingsSelection& selection() { return selection_; }

private:
    PorvalisModel& model_;
    Updates updates_;
    bool trayAvailable_;
    QQmlComponent component_;
    SettingsSelection selection_;
    // Last, so that the content goes before the component and the selection it was made with.
    kestrin::ui::GlassWindow glass_;
};

}  // namespace porvalis
