#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QAccessibleEvent;

// Asks the screen reader to speak a short sentence that no control carries: a job ended, an action
// can be undone, a notice is on screen. Main thread only.
namespace kestrin::ui::Announce {

using Observer = std::function<void(const QString& text)>;

// The process's observer slot, empty at start; each announcement is handed to it first.
Observer& observer();

// Where `say` posts its events: Qt's accessibility update unless replaced. Qt drops every event
// while no assistive technology is active, so tests record them here.
using Poster = std::function<void(QAccessibleEvent& event)>;
Poster& poster();

// Hands `text` (already localized) to the observer, then posts `ObjectShow` and `Alert` for a
// hidden alert-message item named with the text: Qt 6.4 has no announcement event, and screen
// readers speak an AT-SPI alert when it is shown. Every call posts at once, without throttling or
// merging; there is no priority to give.
void say(const QString& text);

// What `say` posts for: the alert item of the main window (the focused window, else the visible
// window named "main"), named `text` from now on, or the application object without one.
QObject* alertElement(const QString& text);

}  // namespace kestrin::ui::Announce
