#include "Porvalis/App/MenuShortcuts.h"

#include <QShortcut>

namespace porvalis::MenuShortcuts {

void attach(QWindow& window, const MenuCommands& commands) {
    for (const auto& group : commands.groups()) {
        for (const auto& item : group.items) {
            if (item.shortcut.isEmpty()) continue;
            auto* shortcut = new QShortcut(item.shortcut, &window);
            QObject::connect(shortcut, &QShortcut::activated, &window, [&commands, id = item.id] {
                for (const auto& current : commands.groups()) {
                    for (const auto& entry : current.items) {
                        if (entry.id == id && entry.enabled && entry.run) entry.run();
                    }
                }
            });
        }
    }
}

}  // namespace porvalis::MenuShortcuts
