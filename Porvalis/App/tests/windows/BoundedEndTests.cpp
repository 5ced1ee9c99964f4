#include "Porvalis/App/BoundedEnd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QThreadPool>
#include <QWindow>
#include <cstdlib>
#include <future>
#include <memory>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

// A worker waiting in a read of a mount that no longer answers can be neither joined nor
// cancelled. Once the quit is decided the windows leave the screen at once, and the program ends
// with its code, though its teardown waits for that worker for good: the model's pool, like this
// one, joins its threads as it goes. Should the bound not hold, the test program's time limit ends
// the wait.
TEST(BoundedEnd, TheProgramEndsWithItsCodeWhileItsTeardownWaitsForAWorkerForGood) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program that runs the statement again starts with the arguments the application left,
    // without the platform's.
    const support::ScopedEnv platform{{"QT_QPA_PLATFORM", QGuiApplication::platformName().toStdString()}};
    EXPECT_EXIT(
        {
            QWindow window;
            window.show();
            std::promise<void> never;
            auto pool = std::make_unique<QThreadPool>();
            pool->start([answer = never.get_future().share()] { answer.wait(); });
            BoundedEnd::begin(3, std::chrono::milliseconds(200));
            if (window.isVisible()) std::_Exit(4);
            pool.reset();
            std::_Exit(5);
        },
        testing::ExitedWithCode(3), "ends without waiting longer for work still under way");
}

// A thread waiting in the kernel on a mount that does not answer outlives the end, and keeps the
// table of open files: what names the hub to others (its bus and display connections) is closed
// before it, and a file in a file system, whose close may wait on that mount, is left alone.
TEST(BoundedEnd, TheEndClosesTheConnectionsAndLeavesTheFilesOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const support::ScopedEnv platform{{"QT_QPA_PLATFORM", QGuiApplication::platformName().toStdString()}};
    const support::TempDir folder;
    const auto file = (folder.path() / "kept").string();
    EXPECT_EXIT(
        {
            int bus[2];
            int wake[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM, 0, bus) != 0 || ::pipe(wake) != 0) std::_Exit(10);
            const int stored = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
            BoundedEnd::closeConnections();
            const auto open = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
            std::_Exit((open(bus[0]) || open(bus[1]) ? 1 : 0) | (open(wake[0]) || open(wake[1]) ? 2 : 0) |
                       (open(stored) ? 0 : 4));
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace porvalis
