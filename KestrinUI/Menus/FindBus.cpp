/*
 * Counts holds on windows in two tables, one for Find commands and one for find fields, through
 * the same hold and release code. Each change to a table raises one shared revision and emits
 * commandsChanged, so a QML binding that reads commandsRevision asks hasCommand or hasField again.
 */
#include "KestrinUI/Menus/FindBus.h"

#include <QQmlEngine>

namespace kestrin::ui {

FindBus& FindBus::instance() {
    static FindBus bus;
    return bus;
}

FindBus* FindBus::create(QQmlEngine*, QJSEngine*) {
    // Must come before the return: the QML engine would otherwise take ownership and delete a
    // static object.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void FindBus::holdCommand(QWindow* window) {
    hold(commands_, window);
}

void FindBus::releaseCommand(QWindow* window) {
    release(commands_, window);
}

void FindBus::holdField(QWindow* window) {
    hold(fields_, window);
}

void FindBus::releaseField(QWindow* window) {
    release(fields_, window);
}

void FindBus::hold(Holds& holds, QWindow* window) {
    if (!window) return;
    // Only the first hold finds 0, so two holds leave a count of 2 and one watch. The watch uses
    // the dying window's address merely as a key.
    if (holds[window]++ == 0) {
        connect(window, &QObject::destroyed, this, [this, &holds, window] {
            holds.remove(window);
            ++revision_;
            emit commandsChanged();
        });
    }
    ++revision_;
    emit commandsChanged();
}

void FindBus::release(Holds& holds, QWindow* window) {
    // The contains check keeps operator[] from inserting a 0 for an unheld window.
    if (!window || !holds.contains(window)) return;
    if (--holds[window] <= 0) {
        holds.remove(window);
        // Only this hold's watch: the window may be held in the other table too.
        if (!commands_.contains(window) && !fields_.contains(window))
            disconnect(window, &QObject::destroyed, this, nullptr);
    }
    ++revision_;
    emit commandsChanged();
}

}  // namespace kestrin::ui
