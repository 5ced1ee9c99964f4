#include "Porvalis/App/BoundedEnd.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QThreadPool>
#include <QWindow>
#include <cstdlib>
#include <future>
#include <memory>

#include "tests/support/ScopedEnv.h"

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

}  // namespace
}  // namespace porvalis
