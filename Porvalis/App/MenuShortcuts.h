#pragma once
#include <QWindow>

#include "Porvalis/App/MenuCommands.h"

namespace porvalis::MenuShortcuts {

// Gives `window` the shortcut of every menu command that has one. A shortcut asks the commands
// afresh when pressed and runs the command only while it is enabled; the shortcuts go with the
// window. `commands` must outlive it.
void attach(QWindow& window, const MenuCommands& commands);

}  // namespace porvalis::MenuShortcuts
