#include "Porvalis/Updating/QuitWork.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <semaphore>
#include <thread>

namespace porvalis {
namespace {

using namespace std::chrono_literals;

// Work that runs on a thread of its own and holds until the main thread has handled a call queued
// after the work began: it ends only while the main thread goes on handling events, as the windows
// need to keep answering. The hold gives up after a minute, far beyond any wait here, so a main
// thread that stood still fails below rather than hanging the test.
TEST(QuitWork, TheMainThreadHandlesEventsUntilTheWorkIsDone) {
    std::binary_semaphore handled(0);
    bool turned = false;
    bool held = false;
    std::jthread worker;
    QuitWork::finish([&](std::function<void()> done) {
        worker = std::jthread([&, done] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    turned = true;
                    handled.release();
                },
                Qt::QueuedConnection);
            held = handled.try_acquire_for(60s);
            done();
        });
    });
    worker.join();
    EXPECT_TRUE(held) << "the main thread handled no event while the work ran";
    EXPECT_TRUE(turned);
}

}  // namespace
}  // namespace porvalis
