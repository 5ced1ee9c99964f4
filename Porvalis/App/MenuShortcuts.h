#pragma once
#include <QQuickWindow>

#include "Porvalis/App/MenuCommandsHandle.h"

class QQmlEngine;

namespace porvalis::MenuShortcuts {

// Gives `window` the shortcut of every menu command that has one, as Qt Quick shortcuts in its
// content (widget shortcuts find no window to act in among Qt Quick windows). They follow the
// commands' layout and go with the window; `commands` must outlive it.
void attach(QQuickWindow& window, QQmlEngine& engine, MenuCommandsHandle& commands);

}  // namespace porvalis::MenuShortcuts
