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

}  // namespace kestrin::ui
