#include "Porvalis/App/BoundedEnd.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <string>
#include <thread>

namespace porvalis {

void BoundedEnd::begin(int code, std::chrono::steady_clock::duration within) {
    // Hidden rather than closed: a close would ask the windows' owners what to do next, which the
    // decided quit has settled. A hide reaches the display server at once, with no event loop.
    for (auto* window : QGuiApplication::topLevelWindows()) window->hide();
    const auto said = QCoreApplication::applicationName().toStdString() +
                      " ends without waiting longer for work still under way, which a place that "
                      "does not answer may hold; that work is left unfinished.\n";
    // Made before the wait, as the thread then only writes and ends: whatever the teardown holds
    // (a lock, the heap, static objects already gone) it does not touch.
    std::thread([code, within, said] {
        std::this_thread::sleep_for(within);
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, said.data(), said.size());
        ::_exit(code);
    }).detach();
}

}  // namespace porvalis
