#include "PorvalisCore/Installed/SealedCopies.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Platform/tests/RefusedThreads.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "tests/support/Files.h"
#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/WriteHolder.h"

namespace {

namespace fs = std::filesystem;
using porvalis::CodeCheck;
using porvalis::SealedCopies;
using Seal = SealedCopies::Seal;
using support::WriteHolder;
using namespace std::chrono_literals;

const std::string sealedAppId = "com.quellmark.kestrin.sealed";

// A clock well past every change a test makes, so that each listing may be kept.
std::timespec settledClock() {
    auto now = SealedCopies::stampClock();
    now.tv_sec += 60;
    return now;
}

std::timespec changeTime(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_ctim;
}

// CodeCheck::holdsSeal, its calls counted in `checks`.
SealedCopies::Check countedSeal(int& checks) {
    return [&checks](const fs::path& bundle, const std::string& id) {
        ++checks;
        return CodeCheck::holdsSeal(bundle, id);
    };
}

// A sealed sample app in a folder of its own, signed by a hierarchy the process trusts.
struct SealedSample {
    support::TempDir dir;
    support::TestSigning signing{dir.path() / "ca", std::string(CodeCheck::team)};
    fs::path app = dir.path() / "Sealed.app";

    SealedSample() {
        signing.install();
        support::makeApp(app, sealedAppId, {{"Contents/Resources/notes.txt", "hello"}});
        platform::sealBundle(app, sealedAppId, {}, signing.developerID());
    }
};

// A copy is hashed again exactly when one of its items changed in a way its owner cannot undo,
// however its modification times were set back; a copy whose seal failed is asked every time.
TEST(SealedCopies, ChecksAgainOnlyWhatChangedSinceItsSealLastHeld) {
    support::TempDir dir;
    const support::TestSigning signing(dir.path() / "ca", std::string(CodeCheck::team));
    signing.install();
    const auto program = [](const fs::path& app) { return app / "Contents" / "MacOS" / app.stem(); };
    // Rewrites a file and puts its modification time back, as someone hiding a change would.
    const auto rewrite = [](const fs::path& file, const std::string& bytes) {
        const auto written = fs::last_write_time(file);
        support::write(file, bytes);
        fs::last_write_time(file, written);
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        bool checkedAgain;
        bool holds;
    } cases[] = {
        {"untouched", [](const fs::path&) {}, false, true},
        {"program changed, same size, time set back",
         [&](const fs::path& app) {
             auto bytes = support::read(program(app));
             bytes.back() = bytes.back() == ' ' ? '\t' : ' ';
             rewrite(program(app), bytes);
         },
         true, false},
        {"same bytes written again",
         [&](const fs::path& app) { rewrite(program(app), support::read(program(app))); }, true, true},
        {"a file added",
         [](const fs::path& app) { support::write(app / "Contents" / "Resources" / "x", "x"); }, true, false},
        {"a file removed",
         [](const fs::path& app) { fs::remove(app / "Contents" / "Resources" / "notes.txt"); }, true, false},
        {"copied over with its times",
         [](const fs::path& app) {
             const auto aside = app.parent_path() / "Aside.app";
             fs::rename(app, aside);
             fs::copy(aside, app, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
             for (const auto& item : fs::recursive_directory_iterator(aside)) {
                 if (item.is_symlink()) continue;
                 fs::last_write_time(app / item.path().lexically_relative(aside), item.last_write_time());
             }
             fs::remove_all(aside);
         },
         true, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = dir.path() / ("Sealed" + std::to_string(index++) + ".app");
        support::makeApp(app, sealedAppId, {{"Contents/Resources/notes.txt", "hello"}});
        platform::sealBundle(app, sealedAppId, {}, signing.developerID());
        int checks = 0;
        SealedCopies seals(countedSeal(checks), &CodeCheck::signsAs, settledClock);
        ASSERT_TRUE(seals.holds(app, sealedAppId));
        // Refused by its signature, which names another identifier, before anything is hashed.
        EXPECT_FALSE(seals.holds(app, "com.quellmark.kestrin.other")) << "held for its own identifier only";
        ASSERT_TRUE(seals.holds(app, sealedAppId));
        ASSERT_EQ(checks, 1) << "the held copy was not checked again";

        c.change(app);
        EXPECT_EQ(seals.holds(app, sealedAppId), c.holds);
        EXPECT_EQ(checks, c.checkedAgain ? 2 : 1);
        const int after = checks;
        EXPECT_EQ(seals.holds(app, sealedAppId), c.holds);
        EXPECT_EQ(checks, after + (c.holds ? 0 : 1)) << "a failed copy is asked again, a held one is not";
    }
}

// A bundle whose signature does not verify is not walked nor hashed; a listing taken in the tick
// of a change is not kept, as a change later in that tick would keep its change time; and a copy
// no scan finds any more is forgotten.
TEST(SealedCopies, KeepsOnlySettledListingsOfSignedCopiesAScanStillFinds) {
    const SealedSample sample;
    const auto& app = sample.app;
    const auto notes = app / "Contents" / "Resources" / "notes.txt";
    fs::permissions(notes, fs::perms::owner_read, fs::perm_options::replace);

    int checks = 0;
    bool signs = false;
    std::timespec now = changeTime(notes);
    SealedCopies seals(
        countedSeal(checks), [&](const fs::path&, const std::string&) { return signs; }, [&] { return now; });

    EXPECT_FALSE(seals.holds(app, sealedAppId));
    EXPECT_EQ(checks, 0) << "an unsigned claim is not hashed";

    signs = true;
    EXPECT_TRUE(seals.holds(app, sealedAppId));
    EXPECT_TRUE(seals.holds(app, sealedAppId));
    EXPECT_EQ(checks, 2) << "listed in the tick of the change, the copy was not kept";

    now.tv_nsec += 1;
    EXPECT_TRUE(seals.holds(app, sealedAppId));
    EXPECT_TRUE(seals.holds(app, sealedAppId));
    EXPECT_EQ(checks, 3) << "listed after the change, the copy was kept";

    seals.keepOnly({{app, "com.quellmark.kestrin.other"}});
    EXPECT_TRUE(seals.holds(app, sealedAppId));
    EXPECT_EQ(checks, 4) << "forgotten once a scan no longer found it";
    seals.keepOnly({{app, sealedAppId}});
    EXPECT_TRUE(seals.holds(app, sealedAppId));
    EXPECT_EQ(checks, 4);
}

// A system that refuses every thread the walk and the hash ask for costs their speed only: the
// calling thread does all of it, and the copy's seal holds and is kept as with helpers.
TEST(SealedCopies, HoldsWhenTheSystemRefusesItsThreads) {
    const SealedSample sample;
    int checks = 0;
    SealedCopies seals(countedSeal(checks), &CodeCheck::signsAs, settledClock);
    const support::RefusedThreads refused;
    EXPECT_TRUE(seals.holds(sample.app, sealedAppId));
    EXPECT_TRUE(seals.holds(sample.app, sealedAppId));
    EXPECT_EQ(checks, 1) << "the copy was not kept";
}

// A copy with many folders, as a package's dependencies have, is walked within a low limit of open
// files, which holding every folder found until it is listed would pass: its record is kept.
TEST(SealedCopies, WalksManyFoldersWithinALowLimitOfOpenFiles) {
    support::TempDir dir;
    const support::TestSigning signing(dir.path() / "ca", std::string(CodeCheck::team));
    signing.install();
    const auto app = dir.path() / "Wide.app";
    std::map<std::string, std::string> files;
    for (int i = 0; i < 400; ++i)
        files["Contents/Resources/modules/m" + std::to_string(i) + "/index.js"] = "x";
    support::makeApp(app, sealedAppId, files);
    platform::sealBundle(app, sealedAppId, {}, signing.developerID());
    int checks = 0;
    SealedCopies seals(countedSeal(checks), &CodeCheck::signsAs, settledClock);

    // Room for what the process holds already and a hundred more: not for every folder at once.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const auto held = std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(held) + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const bool first = seals.holds(app, sealedAppId);
    const bool second = seals.holds(app, sealedAppId);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(checks, 1) << "the walk ran out of descriptors, so the copy was hashed again";
}

// A hash that takes longer than a look at a place may, as it reads every byte of a large copy cold,
// is granted the time its bytes take at the slowest rate expected: its seal holds, and its place still
// answers, where a look that long would have marked it as not answering. A copy held before is
// answered by its walk, within the look's own wait.
TEST(SealedCopies, AHashIsGrantedTheTimeItsBytesTake) {
    using namespace std::chrono_literals;
    support::TempDir dir;
    const auto app = dir.path() / "Large.app";
    fs::create_directories(app / "Contents" / "Resources");
    std::ofstream(app / "Contents" / "Resources" / "data");
    // Two seconds of reading at the slowest rate, held as a sparse file.
    fs::resize_file(app / "Contents" / "Resources" / "data", 2 * SealedCopies::hashRate);
    int hashes = 0;
    const auto seals = std::make_shared<SealedCopies>(
        [&](const fs::path&, const std::string&) {
            ++hashes;
            // Past the reader's wait, well within what the bytes are granted; wide on a busy machine.
            std::this_thread::sleep_for(1s);
            return true;
        },
        [](const fs::path&, const std::string&) { return true; }, settledClock);
    const platform::PlaceReader reader(platform::PlaceReader::disk(), 500ms);

    EXPECT_EQ(SealedCopies::holdsWithin(seals, reader, app, sealedAppId), std::optional(Seal::holds));
    EXPECT_TRUE(reader.answers(app));
    EXPECT_EQ(SealedCopies::holdsWithin(seals, reader, app, sealedAppId), std::optional(Seal::holds));
    EXPECT_EQ(hashes, 1);
}

// The records are kept across launches in their file, written by keepOnly: the next launch walks an
// unchanged copy without hashing it, and hashes one changed meanwhile. A file that cannot be read
// costs a hash of each copy, never a copy trusted.
TEST(SealedCopies, KeepsItsRecordsAcrossLaunches) {
    const SealedSample sample;
    const auto& app = sample.app;
    const SealedCopies::Kept kept{sample.dir.path() / "sealed-copies.json",
                                  platform::Logger("com.quellmark.kestrin.porvalis.tests", "seals")};
    int checks = 0;
    const auto launch = [&] {
        return std::make_unique<SealedCopies>(countedSeal(checks), &CodeCheck::signsAs, settledClock, kept);
    };
    auto seals = launch();
    ASSERT_TRUE(seals->holds(app, sealedAppId));
    seals->keepOnly({{app, sealedAppId}});
    ASSERT_EQ(checks, 1);

    seals = launch();
    EXPECT_TRUE(seals->holds(app, sealedAppId));
    EXPECT_EQ(checks, 1) << "the record of the last launch answered";

    support::write(app / "Contents" / "Resources" / "notes.txt", "changed");
    seals = launch();
    EXPECT_FALSE(seals->holds(app, sealedAppId));
    EXPECT_EQ(checks, 2);

    platform::sealBundle(app, sealedAppId, {}, sample.signing.developerID());
    seals = launch();
    EXPECT_TRUE(seals->holds(app, sealedAppId));
    EXPECT_EQ(checks, 3);
    seals->keepOnly({{app, sealedAppId}});
    // As an earlier version kept them, made without asking whether a file was held for writing: the
    // same records, unversioned.
    const auto records = nlohmann::json::parse(support::read(kept.file));
    ASSERT_EQ(records.at("version"), 2);
    support::write(kept.file, records.at("copies").dump());
    seals = launch();
    EXPECT_TRUE(seals->holds(app, sealedAppId));
    EXPECT_EQ(checks, 4) << "a record of an earlier version answers nothing";
    seals->keepOnly({{app, sealedAppId}});
    EXPECT_EQ(nlohmann::json::parse(support::read(kept.file)), records) << "written anew";

    support::write(kept.file, "{\"version\": 2, \"copies\": [{\"bundle\": 1}]}");
    seals = launch();
    EXPECT_TRUE(seals->holds(app, sealedAppId));
    EXPECT_EQ(checks, 5) << "a record that cannot be read answers nothing";
}

// A copy with a file some process holds open for writing or mapped writable may change at any time,
// its change time left alone: no record is made of it, and it does not hold before any hash. Once a
// record is made, it stands while its items are as they were: a writer opened since is this user's
// own (the copy is no other account's to change), and a first store through a mapping stamps the
// file, so the record no longer matches, the writer is found and the record goes. Once the writer is
// gone, the copy is hashed again, and kept.
TEST(SealedCopies, ACopyWithAFileHeldForWritingDoesNotHold) {
    const SealedSample sample;
    const auto program = sample.app / "Contents" / "MacOS" / "Sealed";
    ASSERT_TRUE(fs::is_regular_file(program));
    const struct {
        const char* name;
        std::optional<WriteHolder::Way> way;
    } cases[] = {
        {"no writer", std::nullopt},
        {"a descriptor kept open for writing", WriteHolder::Way::descriptor},
        {"a file kept mapped writable by another process", WriteHolder::Way::mappingInAnotherProcess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int checks = 0;
        SealedCopies seals(countedSeal(checks), &CodeCheck::signsAs, settledClock);
        const auto hold = [&] {
            return c.way ? std::make_unique<WriteHolder>(program, *c.way) : std::unique_ptr<WriteHolder>();
        };
        const auto expected = c.way ? Seal::heldForWriting : Seal::holds;
        auto holder = hold();
        ASSERT_TRUE(!holder || holder->holds());
        EXPECT_EQ(seals.seal(sample.app, sealedAppId), expected) << "while the record is made";
        EXPECT_EQ(checks, c.way ? 0 : 1);
        holder.reset();
        EXPECT_EQ(seals.seal(sample.app, sealedAppId), Seal::holds);
        const int kept = checks;

        // A store in the tick the program was last stamped in would keep its change time, which the
        // record's settled listing rules out on a real clock.
        const auto stamped = fs::last_write_time(program);
        while (fs::file_time_type::clock::now() < stamped + std::chrono::milliseconds(20))
            std::this_thread::yield();
        holder = hold();
        const bool stores = c.way == WriteHolder::Way::mappingInAnotherProcess;
        EXPECT_EQ(seals.seal(sample.app, sealedAppId), stores ? Seal::heldForWriting : Seal::holds)
            << "once the record was made";
        EXPECT_EQ(checks, kept);
        holder.reset();
        EXPECT_EQ(seals.seal(sample.app, sealedAppId), Seal::holds);
        EXPECT_EQ(checks, stores ? kept + 1 : kept) << "the record of a copy once held is made anew";
        EXPECT_EQ(seals.seal(sample.app, sealedAppId), Seal::holds);
        EXPECT_EQ(checks, stores ? kept + 1 : kept);
    }
}

// What was hashed is what starts: the copy is listed and its writers asked again once hashed, so a
// writer that opened while it hashed, and a change written meanwhile, are found, however the hash
// read the bytes before them; neither is recorded.
TEST(SealedCopies, WhatChangesWhileTheCopyIsHashedIsFound) {
    const SealedSample sample;
    const auto program = sample.app / "Contents" / "MacOS" / "Sealed";
    const auto bytes = support::read(program);
    std::unique_ptr<WriteHolder> holder;
    const struct {
        const char* name;
        std::function<void()> whileHashed;
        Seal expected;
    } cases[] = {
        {"nothing", [] {}, Seal::holds},
        {"a writer opens",
         [&] { holder = std::make_unique<WriteHolder>(program, WriteHolder::Way::mappingInAnotherProcess); },
         Seal::heldForWriting},
        {"a script is written and its writer gone", [&] { support::write(program, bytes + "\necho ran\n"); },
         Seal::broken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::write(program, bytes);
        int checks = 0;
        // The hash found the bytes sealed; what follows it comes before the start.
        SealedCopies seals(
            [&](const fs::path& bundle, const std::string& id) {
                const bool sealed = CodeCheck::holdsSeal(bundle, id);
                if (checks++ == 0) c.whileHashed();
                return sealed;
            },
            &CodeCheck::signsAs, settledClock);
        EXPECT_EQ(seals.seal(sample.app, sealedAppId), c.expected);
        holder.reset();
        if (c.expected == Seal::broken) support::write(program, bytes);
        EXPECT_EQ(seals.seal(sample.app, sealedAppId), Seal::holds);
        EXPECT_EQ(checks, c.expected == Seal::holds ? 1 : 2) << "only a copy that holds is recorded";
    }
}

// A record is kept only once every item is settled, a step of its volume's stamps before the
// listing: a tree whose stamps are whole seconds is taken as whole seconds, FAT's two-second stamps
// as two; where the step cannot be known (a network or FUSE file system), no record is kept at all.
TEST(SealedCopies, KeepsARecordOnlyOnceAStepOfItsVolumePassed) {
    const std::timespec at{1'000'000'000, 0};
    const std::timespec fine{1'000'000'000, 123'456'789};
    const auto plus = [](std::timespec time, std::chrono::nanoseconds by) {
        const auto total = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec) + by;
        return std::timespec{static_cast<std::time_t>(total.count() / 1'000'000'000),
                             static_cast<long>(total.count() % 1'000'000'000)};
    };
    const struct {
        const char* name;
        std::vector<std::timespec> changed;
        std::timespec listed;
        std::chrono::nanoseconds step;
        bool settled;
    } cases[] = {
        {"nanosecond stamps, listed in the same nanosecond", {fine, at}, fine, 1ns, false},
        {"nanosecond stamps, listed a nanosecond later", {fine, at}, plus(fine, 1ns), 1ns, true},
        {"whole-second stamps, listed within their second", {at, at}, plus(at, 999ms), 1ns, false},
        {"whole-second stamps, listed a second later", {at, at}, plus(at, 1s), 1ns, true},
        {"FAT's stamps, listed a second later", {at, at}, plus(at, 1s), 2s, false},
        {"FAT's stamps, listed two seconds later", {at, at}, plus(at, 2s), 2s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SealedCopies::settled(c.changed, c.listed, c.step), c.settled);
    }

    const SealedSample sample;
    int checks = 0;
    std::optional<std::chrono::nanoseconds> step = 2s;
    // The latest change of the copy.
    std::timespec now = changeTime(sample.app);
    for (const auto& item : fs::recursive_directory_iterator(sample.app)) {
        const auto changed = changeTime(item.path());
        if (std::tie(changed.tv_sec, changed.tv_nsec) > std::tie(now.tv_sec, now.tv_nsec)) now = changed;
    }
    SealedCopies seals(
        countedSeal(checks), &CodeCheck::signsAs, [&] { return now; }, std::nullopt,
        [&](const fs::path&) { return step; });
    now = plus(now, 1s);
    EXPECT_TRUE(seals.holds(sample.app, sealedAppId));
    EXPECT_TRUE(seals.holds(sample.app, sealedAppId));
    EXPECT_EQ(checks, 2) << "listed within FAT's step of a change, the copy was not kept";
    now = plus(now, 1s);
    EXPECT_TRUE(seals.holds(sample.app, sealedAppId));
    EXPECT_TRUE(seals.holds(sample.app, sealedAppId));
    EXPECT_EQ(checks, 3) << "listed a step after every change, the copy was kept";

    step = std::nullopt;
    seals.keepOnly({});
    for (int look = 0; look < 3; ++look) EXPECT_TRUE(seals.holds(sample.app, sealedAppId));
    EXPECT_EQ(checks, 6) << "on a volume whose step cannot be known, the copy is hashed at every look";
}

}  // namespace
