#include "Porvalis/App/BoundedEnd.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

namespace porvalis {

void BoundedEnd::begin(int code, std::chrono::steady_clock::duration within) {
    // Hidden rather than closed: a close would ask the windows' owners what to do next, which the
    // decided quit has settled. A hide reaches the display server at once, with no event loop.
    for (auto* window : QGuiApplication::topLevelWindows()) window->hide();
    static bool begun = false;
    if (std::exchange(begun, true)) return;
    const auto said = QCoreApplication::applicationName().toStdString() +
                      " ends without waiting longer for work still under way, which a place that "
                      "does not answer may hold; that work is left unfinished.\n";
    // Made before the wait, as the thread then only writes and ends: whatever the teardown holds
    // (a lock, the heap, static objects already gone) it does not touch.
    std::thread([code, within, said] {
        std::this_thread::sleep_for(within);
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, said.data(), said.size());
        closeConnections();
        ::_exit(code);
    }).detach();
}

void BoundedEnd::end(int code) {
    std::fflush(nullptr);
    closeConnections();
    ::_exit(code);
}

namespace {

// What /proc names a socket, a pipe or a kernel object with no file by: none of them lies in a
// file system, so closing one never waits on a mount.
bool isConnection(const char* target) {
    for (const char* kind : {"socket:", "pipe:", "anon_inode:"})
        if (std::strncmp(target, kind, std::strlen(kind)) == 0) return true;
    return false;
}

}  // namespace

void BoundedEnd::closeConnections() {
    const int folder = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    // Read whole before any is closed, so that the listing does not change under the reading.
    int connections[1024];
    std::size_t found = 0;
    alignas(dirent64) char buffer[4096];
    for (long read; (read = ::getdents64(folder, buffer, sizeof buffer)) > 0;) {
        for (long at = 0; at < read;) {
            // glibc's dirent64 is the kernel's entry as getdents64 lays it out.
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
            char target[64];
            const auto length = ::readlinkat(folder, entry->d_name, target, sizeof target - 1);
            if (length < 0) continue;
            target[length] = '\0';
            const int fd = std::atoi(entry->d_name);
            if (fd != folder && isConnection(target) && found < std::size(connections))
                connections[found++] = fd;
        }
    }
    ::close(folder);
    for (std::size_t index = 0; index < found; ++index) ::close(connections[index]);
}

}  // namespace porvalis
