#pragma once
#include <QObject>
#include <QString>
#include <functional>

// Asks the screen reader to speak a short sentence that no control carries: a job ended, an action
// can be undone, a notice is on screen. Main thread only.
namespace kestrin::ui::Announce {

using Observer = std::function<void(const QString& text)>;

// The process's observer slot, empty at start; each announcement is handed to it first.
Observer& observer();

// Hands `text` (already localized) to the observer, then raises an accessibility alert: on a
// hidden alert-message item named with the text in the main window, or for the application when
// no window is shown. Every call alerts once; Qt has no priority to give.
void say(const QString& text);

// What `say` raises its alert on: the main window's alert item, named `text` from now on, or the
// application object when no window is shown.
QObject* alertElement(const QString& text);

}  // namespace kestrin::ui::Announce
