#include "Platform/Workspace/PlaceReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Platform/tests/RefusedThreads.h"
#include "tests/support/Eventually.h"
#include "tests/support/HangingWork.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using platform::PlaceReader;

// A read that hangs (a mount whose server went away) silences its place and everything below it for
// as long as it hangs: later reads there give nothing at once, without a thread of their own, while
// places beside it still answer. Once it ends, the place answers again.
TEST(PlaceReader, AReadThatHangsSilencesItsPlaceUntilItEnds) {
    const PlaceReader reader(PlaceReader::disk(), 50ms);
    support::HangingWork hanging;
    const auto hangs = hanging.work();

    EXPECT_EQ(reader.read<int>("free space", "/mnt/share", hangs), std::nullopt);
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
    const PlaceReader reader(PlaceReader::disk(), 50ms);
    {
        const support::RefusedThreads refused;
        EXPECT_EQ(reader.read<int>("size", "/mnt/share", [] { return 1; }), std::nullopt);
    }
    EXPECT_TRUE(reader.answers("/mnt/share"));
    EXPECT_EQ(reader.read<int>("size", "/mnt/share", [] { return 2; }), 2);
}

// A read held by a server that lives but never answers it: the place is probed a while after its
// read went past its bound, and once the probe answers the place answers again and whoever asked is
// told so. The read still hangs, so later reads there take no thread: one of its kind joins it, one of
// another kind gives nothing at once; a place beside it answers.
TEST(PlaceReader, ASilentPlaceWhoseProbeAnswersAnswersAgainWithoutASecondThread) {
    auto access = PlaceReader::disk();
    auto probe = std::make_shared<std::promise<void>>();
    const auto probed = probe->get_future().share();
    access.probe = [probed](const fs::path&) { probed.wait(); };
    const PlaceReader reader(access, 50ms, 50ms);
    std::vector<fs::path> told;
    std::mutex mutex;
    const auto listening = reader.whenAnswering([&](const fs::path& place) {
        const std::scoped_lock lock(mutex);
        told.push_back(place);
    });
    support::HangingWork hanging;
    const auto hangs = hanging.work();

    EXPECT_EQ(reader.read<int>("size", "/mnt/share/", hangs), std::nullopt);
    EXPECT_FALSE(reader.answers("/mnt/share/Foo.app"));
    probe->set_value();
    EXPECT_TRUE(support::eventually([&] { return reader.answers("/mnt/share/Foo.app"); }));
    {
        const std::scoped_lock lock(mutex);
        EXPECT_EQ(told, std::vector<fs::path>{"/mnt/share"});
    }
    EXPECT_EQ(reader.read<int>("size", "/mnt/share", hangs), std::nullopt) << "joins the read that hangs";
    EXPECT_EQ(reader.read<int>("icon", "/mnt/share", hangs), std::nullopt);
    EXPECT_EQ(hanging.started(), 1);
    EXPECT_EQ(reader.read<int>("size", "/mnt/other", [] { return 2; }), 2);
    hanging.release();
    EXPECT_TRUE(
        support::eventually([&] { return reader.read<int>("icon", "/mnt/share", [] { return 3; }) == 3; }));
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
    const PlaceReader reader(access, 50ms, 20s);
    ASSERT_EQ(reader.list(share).size(), 1u);
    ASSERT_TRUE(reader.open(copy));
    ASSERT_TRUE(reader.open(link));
    ASSERT_TRUE(reader.judge(link));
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

}  // namespace
