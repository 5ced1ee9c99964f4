#include "Porvalis/Model/SystemCalls.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "KestrinUI/Core/QtScheduler.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Executors/SerialQueue.h"
#include "Platform/Files/FileDescriptor.h"
#include "tests/support/SampleApp.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/SpinUntil.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* sampleId = "com.quellmark.kestrin.sample";

using support::spinUntil;

struct LiveCalls : ::testing::Test {
    support::ScratchHome folders;
    platform::SerialQueue background{platform::SerialQueue::Runs::onOwnThread};
    std::shared_ptr<kestrin::ui::QtScheduler> scheduler = std::make_shared<kestrin::ui::QtScheduler>();
    SystemCalls calls =
        SystemCalls::live({}, background.executor(), kestrin::ui::Scheduler::executor(scheduler), sampleId);

    fs::path app(const std::string& folder, const std::string& script = support::quitsOnTerminate) {
        const auto path = folders.work() / folder / "Sample.app";
        support::writeSampleApp(path, sampleId, "1.0", "1", script);
        return path;
    }
};

TEST(SystemCalls, FamilyDomainsAreReverseDnsUnderThePrefix) {
    const struct {
        std::string domain;
        bool family;
    } cases[] = {
        {"com.quellmark.kestrin.tally", true},
        {"com.quellmark.kestrin.tally-pro.helper2", true},
        {"com.quellmark.kestrin.T", true},
        {"com.quellmark.kestrin.", false},
        {"com.quellmark.kestrin", false},
        {"com.othermaker.tally", false},
        {"COM.quellmark.kestrin.tally", false},
        {"com.quellmark.kestrin../x", false},
        {"com.quellmark.kestrin..x", false},
        {"com.quellmark.kestrin.x.", false},
        {"com.quellmark.kestrin.a/b", false},
        {"com.quellmark.kestrin.a b", false},
        {"com.quellmark.kestrin.a_b", false},
        {"com.quellmark.kestrin.caf\xc3\xa9", false},
        {std::string("com.quellmark.kestrin.a\0b", 25), false},
        {"com.quellmark.kestrin." + std::string(233, 'a'), true},
        {"com.quellmark.kestrin." + std::string(234, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        EXPECT_EQ(SystemCalls::isFamilyDomain(c.domain), c.family);
    }
}

// An open of a place that stops answering (a network mount whose server went away) holds one
// thread: an open of the same path asked for while it waits joins it, every caller and the window
// each was asked in learn that nothing opened once the wait is over, and an open asked for after
// that meets the same hung open and is answered at once.
TEST(SystemCalls, AnOpenThatDoesNotAnswerHoldsOneThreadAndAnswersEveryCaller) {
    struct Held {
        std::latch release{1};
        std::atomic<int> opens{0};
    };
    const auto held = std::make_shared<Held>();
    platform::SerialQueue background;
    std::vector<std::pair<std::string, bool>> told;
    // Short: every wait of this test ends with the open still held.
    const auto openApp = SystemCalls::openingBy(
        [held](const fs::path&) {
            ++held->opens;
            held->release.wait();
        },
        platform::PlaceReader(platform::PlaceReader::disk(), 20ms), 20ms,
        [&told](const QString& target) {
            return [&told, target](bool opened) { told.emplace_back(target.toStdString(), opened); };
        },
        background.executor(), platform::inlineExecutor(),
        std::make_shared<const platform::Logger>(sampleId, "install"));
    const fs::path hung = "/hung/Sample.app";
    std::vector<OpenOutcome> answers;
    const auto answer = [&](OpenOutcome outcome) { answers.push_back(outcome); };
    openApp(hung, answer);
    openApp(hung, answer);
    EXPECT_EQ(background.drain(), 1u) << "the second open joined the first";
    EXPECT_EQ(answers, std::vector<OpenOutcome>(2, OpenOutcome::failed));
    openApp(hung, answer);
    background.drain();
    EXPECT_EQ(answers, std::vector<OpenOutcome>(3, OpenOutcome::failed));
    EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>(3, {hung.string(), false})));
    EXPECT_EQ(held->opens, 1);
    held->release.count_down();
}

TEST_F(LiveCalls, SetAutoUpdateWritesOnlyFamilyDomains) {
    const platform::Defaults shared(folders.config() / platform::Defaults::folderName);
    calls.setAutoUpdate("com.quellmark.kestrin.tally", true);
    calls.setAutoUpdate("com.quellmark.kestrin.lumen", false);
    EXPECT_EQ(shared.boolean("com.quellmark.kestrin.tally", "SUAutomaticallyUpdate"), true);
    EXPECT_EQ(shared.boolean("com.quellmark.kestrin.lumen", "SUAutomaticallyUpdate"), false);

    for (const auto* refused : {"com.othermaker.tally", "com.quellmark.kestrin", "com.quellmark.kestrin.",
                                "com.quellmark.kestrin../x", "com.quellmark.kestrin..x",
                                "com.quellmark.kestrin.x.", "com.quellmark.kestrin.a/b"}) {
        SCOPED_TRACE(refused);
        calls.setAutoUpdate(refused, true);
    }
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folders.config())) {
        if (entry.is_regular_file()) files.insert(entry.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"com.quellmark.kestrin.tally.json",
                                            "com.quellmark.kestrin.lumen.json"}));
}

TEST_F(LiveCalls, QuitAppAnswersTrueAtOnceWhenNothingRuns) {
    const auto path = app("Applications");
    const auto start = std::chrono::steady_clock::now();
    auto quit = std::async(std::launch::async, [&] { return calls.quitApp(sampleId, path); });
    EXPECT_TRUE(quit.get());
    // Far below the 10-second time-out that a running app could take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(LiveCalls, RunningInstancesMatchOnlyTheBundleBehindThePath) {
    const auto running = app("Applications");
    const auto elsewhere = app("Elsewhere");
    fs::create_directories(folders.work() / "Linked");
    fs::create_directory_symlink(running, folders.work() / "Linked" / "Sample.app");
    EXPECT_FALSE(SystemCalls::runningFrom(sampleId, running));

    const support::LaunchedApp launched(running);
    const auto viaLink = SystemCalls::runningFrom(sampleId, folders.work() / "Linked" / "Sample.app");
    ASSERT_TRUE(viaLink);
    EXPECT_EQ(viaLink->processIdentifier(), launched.instance().processIdentifier());
    EXPECT_FALSE(SystemCalls::runningFrom(sampleId, elsewhere));
    EXPECT_FALSE(SystemCalls::runningFrom("com.quellmark.kestrin.other", running));

    // Bringing the copy elsewhere forward launches nothing. Other tests may run the sample app
    // at the same time, so only this test's copies count.
    calls.activate(sampleId, elsewhere);
    calls.activate(sampleId, running);
    const auto instances = platform::RunningApplication::withBundleIdentifier(sampleId);
    const auto ours = [&](const fs::path& bundle) {
        return std::count_if(instances.begin(), instances.end(), [&](const auto& instance) {
            return instance.bundleURL() == fs::canonical(bundle);
        });
    };
    EXPECT_EQ(ours(running), 1);
    EXPECT_EQ(ours(elsewhere), 0);
}

TEST_F(LiveCalls, OpenAppCompletesOnceOnTheMainThreadOpenedOrNot) {
    const auto good = app("Applications");
    const auto broken = folders.work() / "Broken" / "Sample.app";
    support::writeSampleApp(broken, sampleId);
    fs::remove(broken / "Contents" / "MacOS" / "Sample");

    for (const auto& [path, opens] : {std::pair{broken, false}, std::pair{good, true}}) {
        SCOPED_TRACE(path.string());
        int completions = 0;
        bool onMain = false;
        bool opened = !opens;
        calls.openApp(path, [&](OpenOutcome answer) {
            ++completions;
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            opened = answer == OpenOutcome::started;
        });
        ASSERT_TRUE(spinUntil([&] { return completions > 0; }));
        background.drain();
        QCoreApplication::processEvents();
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(onMain);
        EXPECT_EQ(opened, opens);
    }

    ASSERT_TRUE(spinUntil([&] { return fs::exists(good.string() + ".ready"); }));
    auto instance = SystemCalls::runningFrom(sampleId, good);
    ASSERT_TRUE(instance);
    instance->terminate();
    EXPECT_TRUE(spinUntil([&] { return instance->isTerminated(); }));
}

// The window the open was asked in learns when the app could not be opened: a bundle without its
// executable, or a copy that runs but answers neither on the bus nor by a window, which would
// otherwise leave Open doing nothing visible. A program the system refuses to start while another
// process writes it ("Text file busy") is busy, which the caller tells in the app's name: the
// window is not told that no program opened it.
TEST_F(LiveCalls, OpenAppTellsTheWindowWhenNothingOpened) {
    std::vector<std::pair<std::string, bool>> told;
    kestrin::ui::MacCalls mac;
    mac.tellWindow = [&told](const QString& target) {
        return [&told, target](bool opened) { told.emplace_back(target.toStdString(), opened); };
    };
    const auto live =
        SystemCalls::live(mac, background.executor(), kestrin::ui::Scheduler::executor(scheduler), sampleId);
    const auto good = app("Applications");
    const auto broken = folders.work() / "Broken" / "Sample.app";
    support::writeSampleApp(broken, sampleId);
    fs::remove(broken / "Contents" / "MacOS" / "Sample");
    const auto busy = app("Busy");
    // Held open for writing while it is asked to start.
    const auto writer = platform::FileDescriptor::open(busy / "Contents" / "MacOS" / "Sample", O_WRONLY);

    using Told = std::vector<std::pair<std::string, bool>>;
    const struct {
        const char* name;
        fs::path app;
        OpenOutcome outcome;
        Told told;
    } cases[] = {
        {"no executable", broken, OpenOutcome::failed, {{broken.string(), false}}},
        {"its program held open for writing", busy, OpenOutcome::busy, {}},
        {"started", good, OpenOutcome::started, {{good.string(), true}}},
        {"runs with nothing to bring forward", good, OpenOutcome::failed, {{good.string(), false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        std::optional<OpenOutcome> completed;
        live.openApp(c.app, [&](OpenOutcome outcome) { completed = outcome; });
        ASSERT_TRUE(spinUntil([&] { return completed.has_value(); }));
        EXPECT_EQ(completed, c.outcome);
        EXPECT_EQ(told, c.told);
        if (c.outcome == OpenOutcome::started) {
            ASSERT_TRUE(spinUntil([&] { return fs::exists(c.app.string() + ".ready"); }));
        }
    }

    auto instance = SystemCalls::runningFrom(sampleId, good);
    ASSERT_TRUE(instance);
    instance->terminate();
    EXPECT_TRUE(spinUntil([&] { return instance->isTerminated(); }));
}

}  // namespace
}  // namespace porvalis
