#include "KestrinUI/Menus/FindBus.h"

#include <QQmlEngine>

namespace kestrin::ui {

FindBus& FindBus::instance() {
    static FindBus bus;
    return bus;
}

FindBus* FindBus::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void FindBus::holdCommand(QWindow* window) {
    if (!window) return;
    if (commands_[window]++ == 0) {
        connect(window, &QObject::destroyed, this, [this, window] {
            commands_.remove(window);
            ++revision_;
            emit commandsChanged();
        });
    }
    ++revision_;
    emit commandsChanged();
}

void FindBus::releaseCommand(QWindow* window) {
    if (!window || !commands_.contains(window)) return;
    if (--commands_[window] <= 0) {
        commands_.remove(window);
        disconnect(window, &QObject::destroyed, this, nullptr);
    }
    ++revision_;
    emit commandsChanged();
}

}  // namespace kestrin::ui
