#pragma once
#include <functional>

namespace porvalis {

// The program's windows as the delegate sees them. Main and settings windows are main-capable;
// the tray panel and dialogs are not. The live list is QmlWindows; tests record. Main thread.
struct WindowList {
    // A main-capable window is visible.
    std::function<bool()> mainVisible;
    // A main-capable window is visible or minimized.
    std::function<bool()> hasMain;
    // Shows the main window, its content built anew.
    std::function<void()> openMain;
    // Closes every main-capable window, shown or not.
    std::function<void()> closeMainCapable;
    // Brings the program's windows forward.
    std::function<void()> activate;
};

}  // namespace porvalis
