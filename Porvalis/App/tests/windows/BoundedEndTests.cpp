#include "Porvalis/App/BoundedEnd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThreadPool>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "KestrinUI/Core/QtScheduler.h"
#include "Platform/Files/ReadFile.h"
#include "Porvalis/App/QuitController.h"
#include "Porvalis/App/TermSignal.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Updating/QuitWork.h"
#include "tests/support/Eventually.h"
#include "tests/support/HungMount.h"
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

// Whether `pid`'s program has ended (its state is 'Z') while a thread of it still waits in the kernel.
bool endedButHeld(pid_t pid) {
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    const auto stat = platform::readFile(process / "stat");
    const auto threads = std::distance(std::filesystem::directory_iterator(process / "task"), {});
    return stat.at(stat.rfind(')') + 2) == 'Z' && threads > 1;
}

// A thread left waiting on a mount that does not answer (the staging sweep's, say, which nothing
// joins) outlives the program's end, and with it the table of open files. Both ends, the one main()
// makes once its teardown is done and the one begin's bound makes while the teardown waits for good,
// close the sockets and pipes all the same, so whoever reads the hub's output or talks to it over
// the bus sees it go.
TEST(BoundedEnd, TheProgramsEndClosesItsPipesWhileAThreadWaitsOnAMountThatDoesNotAnswer) {
    const struct {
        const char* name;
        std::function<void()> end;
    } ways[] = {
        {"after the teardown", [] { BoundedEnd::end(3); }},
        {"at the bound, the teardown waiting for good",
         [] {
             BoundedEnd::begin(3, std::chrono::milliseconds(200));
             std::promise<void>().get_future().wait();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // A mount each: a look-up held in a folder of the mount holds the next one there too.
        support::HungMount mount({.listed = {"Applications"}});
        if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
        int output[2];
        ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            std::thread([place = (mount.path() / "Applications").string()] {
                struct stat attributes {};
                ::stat(place.c_str(), &attributes);
            }).detach();
            if (!support::eventually([&] { return !mount.held().empty(); })) ::_exit(9);
            way.end();
        }
        ::close(output[1]);
        pollfd ended{output[0], POLLIN, 0};
        // The limit only bounds a failing test: the end comes within the bound.
        char byte;
        EXPECT_TRUE(::poll(&ended, 1, 20000) == 1 && ::read(output[0], &byte, 1) == 0)
            << "the pipe stayed open";
        EXPECT_TRUE(support::eventually([&] { return endedButHeld(child); }))
            << "a thread of the program still waits on the mount";
        EXPECT_THAT(mount.held(), ::testing::Contains(support::HungMount::Held{"lookup", "Applications"}));
        ::close(output[0]);
        mount.end();
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    }
}

// Ends a program whose worker waits in its own mount, that mount ending with it: its server ends
// once its input, a pipe of the program, closes, which the worker would otherwise hold open.
[[noreturn]] void endFailing(int code) {
    BoundedEnd::closeConnections();
    std::_Exit(code);
}

// Quitting while an install waits on a place that does not answer, after "Stop and Quit" or on
// SIGTERM (a logout, which asks nothing): the windows leave at once, and the program ends within
// the bound, though its job never reports its end and the teardown would wait for good for the
// worker it left in the mount. The program here ends as main() does, with the application's own
// quitter, its SIGTERM and its end.
class BoundedEndQuitTest : public test::ModelTest {};

TEST_F(BoundedEndQuitTest, AQuitWhileAnInstallWaitsOnAPlaceThatDoesNotAnswerEndsWithinTheBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const support::ScopedEnv platform{{"QT_QPA_PLATFORM", QGuiApplication::platformName().toStdString()}};
    support::HungMount mount({.listed = {"Applications"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const auto place = (mount.path() / "Applications").string();
    const struct {
        const char* name;
        bool sigterm;
    } ways[] = {{"Stop and Quit", false}, {"SIGTERM", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_EXIT(
            {
                QWindow window;
                window.show();
                auto model = makeModel();
                ModelAccess::setJob(*model, "com.quellmark.kestrin.shipped", JobState::installing());
                auto jobs = std::make_unique<QThreadPool>();
                jobs->start([place] {
                    struct stat attributes {};
                    ::stat(place.c_str(), &attributes);
                });
                if (!support::eventually([&] { return !mount.held().empty(); })) endFailing(9);
                QuitController quitter({
                    .model = [&]() -> PorvalisModel& { return *model; },
                    .scheduler = std::make_shared<kestrin::ui::QtScheduler>(),
                    // SIGTERM asks nothing.
                    .ask =
                        [&](const QString&, const QString&, const QString&, const QString&, const auto&) {
                            if (way.sigterm) endFailing(6);
                            return true;
                        },
                    .leave = [] { BoundedEnd::begin(0); },
                    .quit = [] { QCoreApplication::quit(); },
                });
                TermSignal term;
                QObject::connect(&term, &TermSignal::received, [&] { quitter.end(); });
                if (way.sigterm) {
                    ::raise(SIGTERM);
                } else {
                    quitter.request();
                    if (window.isVisible()) endFailing(4);
                }
                // Twice the bound, for a loaded machine; the quit that waited 15 s for its jobs and
                // then the bound for its teardown ended after 20.
                ::signal(SIGALRM, [](int) { endFailing(14); });
                ::alarm(static_cast<unsigned>(2 * BoundedEnd::bound.count()));
                const int code = QCoreApplication::exec();
                BoundedEnd::begin(code);
                jobs.reset();
                model.reset();
                BoundedEnd::end(5);
            },
            testing::ExitedWithCode(0), "ends without waiting longer for work still under way");
    }
}

// A quit that finds no job (the quit of an idle program, one decided by "Stop and Quit" once the jobs
// ended while the question showed, SIGTERM) goes the same way: the windows leave before the event
// loop ends, and the program ends within the bound of the decision, though the hub's own staged
// update, put in place as it quits, never finishes; it is left for the next launch. The program here
// ends as main() does, with the application's own quitter, its SIGTERM, the quit's work and its end.
TEST_F(BoundedEndQuitTest, AQuitThatFindsNoJobLeavesAtOnceAndEndsWithinTheBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const support::ScopedEnv platform{{"QT_QPA_PLATFORM", QGuiApplication::platformName().toStdString()}};
    const struct {
        const char* name;
        bool busy;  // a job runs when the quit is asked, and ends while the question shows
        bool sigterm;
    } ways[] = {{"the idle quit", false, false},
                {"Stop and Quit once the job ended", true, false},
                {"SIGTERM", false, true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_EXIT(
            {
                QWindow window;
                window.show();
                const std::string id = "com.quellmark.kestrin.shipped";
                auto model = makeModel();
                if (way.busy) ModelAccess::setJob(*model, id, JobState::installing());
                QuitController quitter({
                    .model = [&]() -> PorvalisModel& { return *model; },
                    .scheduler = std::make_shared<kestrin::ui::QtScheduler>(),
                    .ask =
                        [&](const QString&, const QString&, const QString&, const QString&, const auto&) {
                            if (!way.busy) endFailing(6);
                            ModelAccess::jobChanged(*model, id, JobState::failed(InstallFailure::offline()));
                            return true;
                        },
                    .leave = [] { BoundedEnd::begin(0); },
                    .quit = [] { QCoreApplication::quit(); },
                });
                TermSignal term;
                QObject::connect(&term, &TermSignal::received, [&] { quitter.end(); });
                // Connected before the quit's work, so it runs first.
                QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] {
                    if (window.isVisible()) endFailing(4);
                });
                QuitWork::atQuit([](std::function<void()>) {});
                if (way.sigterm) {
                    ::raise(SIGTERM);
                } else if (quitter.request() != QuitController::Answer::now) {
                    endFailing(7);
                }
                ::signal(SIGALRM, [](int) { endFailing(14); });
                ::alarm(static_cast<unsigned>(2 * BoundedEnd::bound.count()));
                const int code = QCoreApplication::exec();
                BoundedEnd::begin(code);
                model.reset();
                BoundedEnd::end(5);
            },
            testing::ExitedWithCode(0), "ends without waiting longer for work still under way");
    }
}

}  // namespace
}  // namespace porvalis
