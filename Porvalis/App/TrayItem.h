#pragma once
#include <QObject>
#include <functional>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// The tray's status item: shown exactly while a tray exists and the model's showInMenuBar holds;
// activating it opens the main window. The item is reached through closures, so the rule runs
// without a display; the live one is a QSystemTrayIcon. Main thread.
class TrayItem final : public QObject {
    Q_OBJECT

public:
    struct Parts {
        bool available = false;
        std::function<void(bool)> setShown;
        std::function<void()> open;
    };

    TrayItem(PorvalisModel& model, Parts parts, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    // The user activated the item.
    void activate();

private:
    void sync();

    PorvalisModel& model_;
    Parts parts_;
    bool shown_ = false;
};

}  // namespace porvalis
