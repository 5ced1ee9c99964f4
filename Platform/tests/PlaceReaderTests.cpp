#include "Platform/Workspace/PlaceReader.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Executors/SerialQueue.h"
#include "Platform/tests/RefusedThreads.h"
#include "tests/support/Eventually.h"
#include "tests/support/HangingWork.h"
#include "tests/support/HungMount.h"
#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using platform::PlaceReader;

// A read that hangs (a mount whose server went away) silences its place and everything below it for
// as long as it hangs: later reads there give nothing at once, without a thread of their own, while
// places beside it still answer. Once it ends, the place answers again. Reads that answer are given
// seconds, which they never need: the read that hangs alone waits for its bound.
TEST(PlaceReader, AReadThatHangsSilencesItsPlaceUntilItEnds) {
    const PlaceReader reader(PlaceReader::disk(), 20s);
    support::HangingWork hanging;
    const auto hangs = hanging.work();

    EXPECT_EQ(reader.read<int>("free space", "/mnt/share", hangs, 50ms), std::nullopt);
    // Its thread may count its start a while after the read began, on a busy machine after it
    // stepped to its place: its mark follows it there.
    ASSERT_TRUE(support::eventually([&] { return hanging.started() > 0; }));
    EXPECT_FALSE(reader.answers("/mnt/share"));
    EXPECT_FALSE(reader.answers("/mnt/share/Apps/Foo.app"));
    EXPECT_TRUE(reader.answers("/mnt/shared"));
    EXPECT_TRUE(reader.answers("/mnt"));
    EXPECT_EQ(reader.read<int>("icon", "/mnt/share/Apps/Foo.app", hangs), std::nullopt);
    EXPECT_EQ(hanging.started(), 1) << "a place below one that does not answer is not read";
    EXPECT_EQ(reader.read<int>("free space", "/mnt/shared", [] { return 2; }), 2);

    hanging.release();
    EXPECT_TRUE(support::eventually([&] { return reader.answers("/mnt/share/Apps/Foo.app"); }));
    EXPECT_EQ(reader.read<int>("icon", "/mnt/share/Apps/Foo.app", [] { return 3; }), 3);
}

// A read that ends in time, even one that failed, leaves its place answering.
TEST(PlaceReader, AReadThatEndsInTimeLeavesItsPlaceAnswering) {
    const PlaceReader reader(PlaceReader::disk(), 20s);
    EXPECT_EQ(reader.read<int>("size", "/mnt/share", [] { return 4; }), 4);
    EXPECT_THROW(reader.read<int>("size", "/mnt/share", []() -> int { throw std::runtime_error("gone"); }),
                 std::runtime_error);
    EXPECT_TRUE(reader.answers("/mnt/share"));
}

// A read for which the system starts no thread gives nothing, but the refusal says nothing of its
// place: the place still answers, and the next read there runs.
TEST(PlaceReader, AReadWhoseThreadIsRefusedLeavesItsPlaceAnswering) {
    const PlaceReader reader(PlaceReader::disk(), 20s);
    {
        const support::RefusedThreads refused;
        EXPECT_EQ(reader.read<int>("size", "/mnt/share", [] { return 1; }), std::nullopt);
    }
    EXPECT_TRUE(reader.answers("/mnt/share"));
    EXPECT_EQ(reader.read<int>("size", "/mnt/share", [] { return 2; }), 2);
}

// A read held by a server that lives but never answers it, while its place's attributes answer: the
// place stays marked and no one is told it answers, for later reads there would take no thread: one
// of its kind joins it, one of another kind gives nothing at once. Once the read ends, the place
// answers and whoever asked is told, once.
TEST(PlaceReader, APlaceWhoseReadStillHangsStaysMarked) {
    const PlaceReader reader(PlaceReader::disk(), 20s);
    std::vector<fs::path> told;
    std::mutex mutex;
    const auto listening = reader.whenAnswering([&](const fs::path& place) {
        const std::scoped_lock lock(mutex);
        told.push_back(place);
    });
    const auto toldSoFar = [&] {
        const std::scoped_lock lock(mutex);
        return told;
    };
    support::HangingWork hanging;
    const auto hangs = hanging.work();

    EXPECT_EQ(reader.read<int>("size", "/mnt/share/", hangs, 50ms), std::nullopt);
    EXPECT_FALSE(reader.answers("/mnt/share/Foo.app"));
    EXPECT_TRUE(toldSoFar().empty());
    EXPECT_EQ(reader.read<int>("size", "/mnt/share", hangs), std::nullopt);
    EXPECT_EQ(reader.read<int>("icon", "/mnt/share", hangs), std::nullopt);
    ASSERT_TRUE(support::eventually([&] { return hanging.started() > 0; }));
    EXPECT_EQ(hanging.started(), 1);
    EXPECT_EQ(reader.read<int>("size", "/mnt/other", [] { return 2; }), 2);

    hanging.release();
    EXPECT_TRUE(support::eventually([&] { return !toldSoFar().empty(); }));
    EXPECT_EQ(toldSoFar(), std::vector<fs::path>{"/mnt/share"});
    EXPECT_EQ(reader.read<int>("icon", "/mnt/share", [] { return 3; }), 3);
}

// Names of one folder share its mark: by their text (`.`, `..`, slashes), and by what a read of each
// held. A mark lies on what the read that overran held, never where its name led in an earlier read:
// a link that led to a copy, then elsewhere, leaves the copy answering when a read of it hangs there.
TEST(PlaceReader, AMarkLiesOnWhatTheReadHeld) {
    const support::TempDir temp;
    const auto share = temp.path() / "share";
    const auto copy = temp.path() / "Torsel.app";
    const auto other = temp.path() / "Other.app";
    const auto link = temp.path() / "link";
    for (const auto& folder : {share / "Foo.app", copy, other}) fs::create_directories(folder);
    fs::create_directory_symlink(share, temp.path() / "Applications");
    fs::create_directory_symlink(copy, link);
    auto release = std::make_shared<std::promise<void>>();
    const auto released = release->get_future().share();
    // The disk's own reads, held once they hold their place when `holding` names it.
    auto holding = std::make_shared<std::atomic<bool>>(false);
    auto access = PlaceReader::disk();
    access.list = [list = access.list, released, holding](const fs::path& folder) {
        auto items = list(folder);
        if (*holding) released.wait();
        return items;
    };
    access.open = [open = access.open, released, holding](const fs::path& bundle) {
        auto opened = open(bundle);
        if (*holding) released.wait();
        return opened;
    };
    // Long enough for a read that hangs to hold its place first. Reads that must answer are asked
    // again should one pass the bound on a busy machine: its mark lifts as it ends.
    const PlaceReader reader(access, 500ms);
    ASSERT_TRUE(support::eventually([&] { return reader.list(share).size() == 1; }));
    ASSERT_TRUE(support::eventually([&] { return reader.open(copy).has_value(); }));
    ASSERT_TRUE(support::eventually([&] { return reader.open(link).has_value(); }));
    ASSERT_TRUE(support::eventually([&] { return reader.judge(link).has_value(); }));
    fs::remove(link);
    fs::create_directory_symlink(other, link);

    *holding = true;
    EXPECT_TRUE(reader.list(temp.path() / "Applications/./").empty());
    EXPECT_EQ(reader.open(link), std::nullopt);
    for (const auto& name : {share / "Foo.app", share / "Bar/../Foo.app//Contents",
                             temp.path() / "Applications", temp.path() / "Applications/Foo.app", link}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(reader.answers(name));
    }
    EXPECT_TRUE(reader.answers(copy)) << "where the link led before";
    EXPECT_TRUE(reader.answers(temp.path()));
    release->set_value();
    EXPECT_TRUE(support::eventually(
        [&] { return reader.answers(temp.path() / "Applications/Foo.app") && reader.answers(link); }));
}

// A name that led to a hung folder stays marked with it however many other names are read meanwhile,
// though the names remembered are bounded.
TEST(PlaceReader, ANameOfAHungFolderStaysMarkedAfterThousandsOfOtherNames) {
    const support::TempDir temp;
    const auto share = temp.path() / "share";
    const auto name = temp.path() / "Applications";
    fs::create_directories(share / "Foo.app");
    fs::create_directory_symlink(share, name);
    std::vector<fs::path> others;
    for (int each = 0; each < 4200; ++each) {
        others.push_back(temp.path() / "others" / std::to_string(each));
        fs::create_directories(others.back());
    }
    auto release = std::make_shared<std::promise<void>>();
    const auto released = release->get_future().share();
    auto access = PlaceReader::disk();
    access.list = [list = access.list, released, share](const fs::path& folder) {
        auto items = list(folder);
        if (folder == share) released.wait();
        return items;
    };
    // Long enough for the read that hangs to hold its folder first; the name's own read is asked
    // again should it pass the bound on a busy machine.
    const PlaceReader reader(access, 500ms);
    ASSERT_TRUE(support::eventually([&] { return reader.list(name).size() == 1; }));
    EXPECT_TRUE(reader.list(share).empty());
    ASSERT_FALSE(reader.answers(name));

    reader.list(others);
    EXPECT_FALSE(reader.answers(name / "Foo.app"));
    release->set_value();
    EXPECT_TRUE(support::eventually([&] { return reader.answers(name); }));
}

// What askers of then are told, through an executor the test's thread drains, as a window's loop:
// the answer, and whether the work threw.
using Answers = std::vector<std::pair<std::optional<int>, bool>>;

class Told {
public:
    platform::Executor onto() {
        return [queue = queue_](std::function<void()> work) { queue->enqueue(std::move(work)); };
    }
    std::function<void(std::optional<int>, std::exception_ptr)> answer() {
        return [this](std::optional<int> answered, std::exception_ptr failure) {
            EXPECT_EQ(std::this_thread::get_id(), drainer_) << "told on the executor";
            // Its text is not read: the standard library counts the failure's owners out of the thread
            // checker's sight, so a read here and the release of its last owner, on a thread of the
            // layer, would seem to race.
            bool threw = false;
            try {
                if (failure) std::rethrow_exception(failure);
            } catch (const std::runtime_error&) {
                threw = true;
            }
            answers.emplace_back(answered, threw);
        };
    }
    // Whether `count` answers came within a generous limit.
    bool came(std::size_t count) {
        return support::eventually([&] {
            queue_->drain();
            return answers.size() >= count;
        });
    }
    // Runs what is told for a while: for an answer that must not come.
    void settle() {
        for (const auto until = std::chrono::steady_clock::now() + 300ms;
             std::chrono::steady_clock::now() < until;) {
            queue_->drain();
            std::this_thread::sleep_for(1ms);
        }
    }

    Answers answers;

private:
    // Shared with the executor: a thread of the layer may still be handing it an answer as the test
    // ends.
    std::shared_ptr<platform::SerialQueue> queue_ = std::make_shared<platform::SerialQueue>();
    const std::thread::id drainer_ = std::this_thread::get_id();
};

// A read's answer, and what its work threw, are told through the asker's executor once it ends, and
// nothing before; an asker of a read that has ended is told it too.
TEST(PlaceReader, AnAnswerIsToldThroughItsExecutorOnceTheReadEnds) {
    const PlaceReader reader(PlaceReader::disk(), 20s);
    support::HangingWork hanging;
    Told told;
    const auto started = reader.start<int>("size", "/mnt/share", hanging.work());
    started.then(told.onto(), told.answer());
    reader.start<int>("size", "/mnt/other", []() -> int { throw std::runtime_error("gone"); })
        .then(told.onto(), told.answer());
    ASSERT_TRUE(told.came(1));
    EXPECT_EQ(told.answers, (Answers{{std::nullopt, true}}));
    hanging.release();
    ASSERT_TRUE(told.came(2));
    started.then(told.onto(), told.answer());
    ASSERT_TRUE(told.came(3));
    EXPECT_EQ(told.answers, (Answers{{std::nullopt, true}, {1, false}, {1, false}}));
    EXPECT_EQ(hanging.started(), 1);
}

// A read that hangs past its bound tells each asker none, once, with no thread of the asker's waiting,
// and marks its place as a wait for it does; its end, later, tells no one again.
TEST(PlaceReader, AReadThatHangsPastItsBoundIsToldNoneOnce) {
    const PlaceReader reader(PlaceReader::disk(), 200ms);
    support::HangingWork hanging;
    Told told;
    for (int asker = 0; asker < 2; ++asker)
        reader.start<int>("size", "/mnt/share", hanging.work()).then(told.onto(), told.answer());
    ASSERT_TRUE(told.came(2));
    EXPECT_FALSE(reader.answers("/mnt/share/Foo.app"));
    hanging.release();
    EXPECT_TRUE(support::eventually([&] { return reader.answers("/mnt/share/Foo.app"); }));
    told.settle();
    EXPECT_EQ(told.answers, (Answers(2, {std::nullopt, false})));
    EXPECT_EQ(hanging.started(), 1);
}

// Reads that end about when their bound passes race the timer with their own end, and reads of one
// folder that wait their turn past it are dropped: each asker is told once, whichever comes first.
TEST(PlaceReader, AReadEndingAtItsBoundIsToldOnce) {
    const PlaceReader reader(PlaceReader::disk(), 20ms);
    constexpr int reads = 40;
    auto started = std::make_shared<std::atomic<int>>(0);
    auto ended = std::make_shared<std::atomic<int>>(0);
    Told told;
    for (int read = 0; read < reads; ++read) {
        reader
            .start<int>("size", "/mnt/share/" + std::to_string(read),
                        [started, ended, read] {
                            ++*started;
                            std::this_thread::sleep_for(std::chrono::milliseconds(15 + read % 10));
                            ++*ended;
                            return 1;
                        })
            .then(told.onto(), told.answer());
    }
    ASSERT_TRUE(told.came(reads));
    // Every read has started or was dropped by now: once those that started end, none tells again.
    ASSERT_TRUE(support::eventually([&] { return *ended == *started; }));
    told.settle();
    EXPECT_EQ(told.answers.size(), std::size_t{reads});
}

// While a place does not answer, an asker of a read there is told none at once, and nothing is read.
TEST(PlaceReader, AnAskerOfAPlaceThatDoesNotAnswerIsToldNoneAtOnce) {
    const PlaceReader reader(PlaceReader::disk(), 200ms);
    support::HangingWork hanging;
    ASSERT_EQ(reader.read<int>("size", "/mnt/share", hanging.work()), std::nullopt);
    ASSERT_TRUE(support::eventually([&] { return hanging.started() > 0; }));
    ASSERT_FALSE(reader.answers("/mnt/share/Foo.app"));
    Told told;
    reader.start<int>("icon", "/mnt/share/Foo.app", hanging.work()).then(told.onto(), told.answer());
    ASSERT_TRUE(told.came(1));
    EXPECT_EQ(told.answers, (Answers{{std::nullopt, false}}));
    EXPECT_EQ(hanging.started(), 1);
}

// A wait for a read on the window's thread is told, in every build, to whoever asked: the test that
// made a view wait fails, whether the build is a debug or a release one. Starting a read there, and
// asking to be told its answer, is no wait.
TEST(PlaceReader, AWaitOnTheWindowsThreadIsToldInEveryBuild) {
    const PlaceReader reader(PlaceReader::disk(), 20s);
    std::vector<std::string> told;
    PlaceReader::forbidThread(std::this_thread::get_id());
    PlaceReader::onForbiddenRead([&](const std::string& message) { told.push_back(message); });
    const auto started = reader.start<int>("size", "/mnt/share", [] { return 1; });
    started.then(platform::inlineExecutor(), [](std::optional<int>, std::exception_ptr) {});
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(started.get(), 1);
    PlaceReader::onForbiddenRead({});
    PlaceReader::forbidThread({});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("waited for a read of /mnt/share (size)"), std::string::npos) << told[0];
}

// A bundle whose Info.plist another process holds under a lease (fcntl F_SETLEASE), which would hold a
// plain open until the lease is broken (45 s), reads at once as one whose Info.plist could not be read,
// and its place answers.
TEST(PlaceReader, ABundleUnderALeaseReadsAtOnceAsOneThatCouldNotBeRead) {
    const support::TempDir temp;
    const auto bundle = temp.path() / "Leased.app";
    support::writeSampleApp(bundle, "com.example.leased");
    const auto info = bundle / "Contents/Info.plist";
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        ::signal(SIGIO, SIG_IGN);  // told of the break, it keeps the lease until the system takes it
        const int file = ::open(info.c_str(), O_RDWR);
        const char said = file >= 0 && ::fcntl(file, F_SETLEASE, F_WRLCK) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        char ignored;
        (void)!::read(done[0], &ignored, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char said = 'n';
    (void)!::read(ready[0], &said, 1);
    ::close(ready[0]);
    const auto endHolder = [&] {
        ::close(done[1]);
        ::waitpid(holder, nullptr, 0);
    };
    if (said != 'y') {
        endHolder();
        GTEST_SKIP() << "no file leases here";
    }
    const PlaceReader reader(PlaceReader::disk(), 20s);
    const auto started = std::chrono::steady_clock::now();
    const auto opened = reader.open(bundle);
    // Wide: a wait for the lease would take 45 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    ASSERT_TRUE(opened) << "a bundle that could not be read, not one that did not answer";
    EXPECT_EQ(opened->identifier(), std::nullopt);
    EXPECT_TRUE(reader.answers(bundle));
    endHolder();
}

// On a mount whose server went away, as a user meets one: a link that led to a copy, then into the
// mount, holds only itself, and the copy answers.
TEST(PlaceReader, ALinkThatLedToACopyThenIntoAHungMountLeavesTheCopyAnswering) {
    support::HungMount mount({.listed = {"Torsel.app"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const support::TempDir temp;
    const auto copy = temp.path() / "Torsel.app";
    const auto link = temp.path() / "Torsel link.app";
    support::writeSampleApp(copy, "com.example.torsel");
    fs::create_directory_symlink(copy, link);
    // Reads that must answer are asked again should one pass the bound on a busy machine: its mark
    // lifts as it ends.
    const PlaceReader reader(PlaceReader::disk(), 300ms);
    ASSERT_TRUE(support::eventually([&] { return reader.judge(link).has_value(); }));
    ASSERT_TRUE(support::eventually([&] { return reader.open(link).has_value(); }));
    fs::remove(link);
    fs::create_directory_symlink(mount.path() / "Torsel.app", link);

    EXPECT_EQ(reader.open(link), std::nullopt);
    EXPECT_FALSE(reader.answers(link));
    EXPECT_TRUE(reader.answers(copy));
    std::optional<platform::Bundle> opened;
    ASSERT_TRUE(support::eventually([&] { return (opened = reader.open(copy)).has_value(); }));
    EXPECT_EQ(opened->identifier(), "com.example.torsel");
    EXPECT_TRUE(support::eventually([&] { return reader.judge(copy).has_value(); }));
}

// A place whose reads hang while its attributes answer (the mount's root answers for itself, and
// nothing below it does): it stays marked and no one is told it answers while its read hangs, so
// rescans find it silent at once and it holds one thread in all, while the copies
// beside it answer every time. Once the mount ends, its read ends, and whoever asked is told.
TEST(PlaceReader, APlaceWhoseReadsHangWhileItsAttributesAnswerHoldsOneThread) {
    support::HungMount mount;
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const auto folder = mount.path().parent_path();
    const std::vector<fs::path> places{mount.path(), folder / "Alpha.app", folder / "Beta.app"};
    support::writeSampleApp(places[1], "com.example.alpha");
    support::writeSampleApp(places[2], "com.example.beta");
    const PlaceReader reader(PlaceReader::disk(), 300ms);
    std::atomic<int> told = 0;
    const auto listening = reader.whenAnswering([&](const fs::path&) { ++told; });
    for (int rescan = 0; rescan < 12; ++rescan) {
        SCOPED_TRACE(rescan);
        // Asked again should a copy beside it pass the bound on a busy machine: its mark lifts as it
        // ends.
        std::vector<std::optional<platform::Bundle>> opened;
        ASSERT_TRUE(support::eventually([&] {
            opened = reader.open(places);
            return opened[1] && opened[2];
        }));
        EXPECT_EQ(opened[0], std::nullopt);
        EXPECT_EQ(opened[1]->identifier(), "com.example.alpha");
        EXPECT_EQ(opened[2]->identifier(), "com.example.beta");
        EXPECT_EQ(reader.judge(places[0]), std::nullopt);
        EXPECT_TRUE(fs::exists(places[0])) << "its attributes answer";
        EXPECT_FALSE(reader.answers(places[0]));
    }
    EXPECT_EQ(told, 0);
    EXPECT_EQ(mount.held().size(), 1u);
    mount.end();
    EXPECT_TRUE(support::eventually([&] { return told > 0; }));
    EXPECT_TRUE(reader.answers(places[0]));
}

// The mark lies on what did not answer: a link that led to a copy, then into a mount that never
// answers, marks the mount, which is named as the place that keeps the link from answering, not the
// copy's folder. Put back, the link answers at once, while the read stuck in the mount still hangs
// and the mount stays marked: nothing more is asked of it.
TEST(PlaceReader, ALinkLedIntoAHungMountAndBackAnswersAtOnce) {
    support::HungMount mount({.listed = {"Torsel.app"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const support::TempDir temp;
    const auto elsewhere = temp.path() / "elsewhere";
    const auto copy = elsewhere / "Torsel.app";
    const auto link = temp.path() / "Applications" / "Torsel.app";
    support::writeSampleApp(copy, "com.example.torsel");
    fs::create_directories(link.parent_path());
    fs::create_directory_symlink(copy, link);
    // Reads that must answer are asked again should one pass the bound on a busy machine: its mark
    // lifts as it ends.
    const PlaceReader reader(PlaceReader::disk(), 300ms);
    ASSERT_TRUE(support::eventually([&] { return reader.open(link).has_value(); }));
    fs::remove(link);
    fs::create_directory_symlink(mount.path() / "Torsel.app", link);

    EXPECT_EQ(reader.open(link), std::nullopt);
    EXPECT_FALSE(reader.answers(link));
    EXPECT_EQ(reader.silentAt(link), mount.path());
    EXPECT_EQ(reader.silentAt(mount.path() / "Other.app"), mount.path());
    for (const auto& answering : {copy, elsewhere, link.parent_path()}) {
        SCOPED_TRACE(answering);
        EXPECT_TRUE(reader.answers(answering));
        EXPECT_EQ(reader.silentAt(answering), std::nullopt);
    }

    fs::remove(link);
    fs::create_directory_symlink(copy, link);
    std::optional<platform::Bundle> opened;
    ASSERT_TRUE(support::eventually([&] { return (opened = reader.open(link)).has_value(); }));
    EXPECT_EQ(opened->identifier(), "com.example.torsel");
    EXPECT_TRUE(reader.answers(link));
    EXPECT_EQ(reader.silentAt(link), std::nullopt);
    EXPECT_FALSE(reader.answers(mount.path())) << "its read still hangs";
    EXPECT_EQ(reader.open(mount.path() / "Torsel.app"), std::nullopt);
    EXPECT_EQ(mount.held().size(), 1u) << "one read stuck in the mount, and no other asked there";
}

// Two reads of one place: one hangs past its bound and marks the place, the other ends late, after
// the mark. The mark stays until the read that overran ends: a read below the place meanwhile gives
// nothing at once and takes no thread.
TEST(PlaceReader, AMarkLiftsWhenTheReadThatOverranEndsNotAnother) {
    const PlaceReader reader(PlaceReader::disk(), 20s);
    support::HangingWork hanging;
    support::HangingWork late;
    Told told;
    const auto other = reader.start<int>("icon", "/mnt/share", late.work());
    ASSERT_TRUE(support::eventually([&] { return late.started() > 0; }));
    ASSERT_EQ(reader.read<int>("size", "/mnt/share", hanging.work(), 50ms), std::nullopt);
    // On a busy machine the mark follows the read to its place.
    ASSERT_TRUE(support::eventually([&] { return hanging.started() > 0; }));
    ASSERT_FALSE(reader.answers("/mnt/share"));

    // Told once the other read ended: after its end reached the marks.
    other.then(told.onto(), told.answer());
    late.release();
    ASSERT_TRUE(told.came(1));
    EXPECT_EQ(told.answers, (Answers{{1, false}}));
    EXPECT_FALSE(reader.answers("/mnt/share"));
    EXPECT_EQ(reader.read<int>("icon", "/mnt/share/Foo.app", hanging.work()), std::nullopt);
    EXPECT_EQ(hanging.started(), 1);

    hanging.release();
    EXPECT_TRUE(support::eventually([&] { return reader.answers("/mnt/share/Foo.app"); }));
}

// An answer whose executor throws is logged, not the end of the program, and the answers after it
// are told.
TEST(PlaceReader, AnExecutorThatThrowsIsNotTheEndOfTheLayer) {
    const PlaceReader reader(PlaceReader::disk(), 20s);
    reader.start<int>("size", "/mnt/share", [] { return 1; })
        .then([](std::function<void()>) { throw std::runtime_error("the window's loop is gone"); },
              [](std::optional<int>, std::exception_ptr) {});
    Told told;
    reader.start<int>("size", "/mnt/other", [] { return 2; }).then(told.onto(), told.answer());
    ASSERT_TRUE(told.came(1));
    EXPECT_EQ(told.answers, (Answers{{2, false}}));
}

}  // namespace
