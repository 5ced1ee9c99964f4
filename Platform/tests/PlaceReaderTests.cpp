#include "Platform/Workspace/PlaceReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Platform/tests/RefusedThreads.h"
#include "tests/support/Eventually.h"
#include "tests/support/HangingWork.h"

namespace {

using namespace std::chrono_literals;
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
// read went past its bound, and once the probe answers the place answers again, whoever asked is told
// so, and the next read starts afresh rather than join the one that still hangs.
TEST(PlaceReader, ASilentPlaceWhoseProbeAnswersAnswersAgain) {
    auto access = PlaceReader::disk();
    auto probe = std::make_shared<std::promise<void>>();
    const auto probed = probe->get_future().share();
    access.probe = [probed](const std::filesystem::path&) { probed.wait(); };
    const PlaceReader reader(access, 50ms, 50ms);
    std::vector<std::filesystem::path> told;
    std::mutex mutex;
    const auto listening = reader.whenAnswering([&](const std::filesystem::path& place) {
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
        EXPECT_EQ(told, std::vector<std::filesystem::path>{"/mnt/share"});
    }
    EXPECT_EQ(reader.read<int>("size", "/mnt/share", [] { return 2; }), 2) << "a read of its own";
    EXPECT_EQ(hanging.started(), 1);
    hanging.release();
}

// Names that lead to one folder share its mark: by their text (`.`, `..`, slashes), and by where a
// standing found that a link leads.
TEST(PlaceReader, NamesThatLeadToOneFolderShareItsMark) {
    auto access = PlaceReader::disk();
    access.stand = [](const std::filesystem::path& place) {
        return PlaceReader::Standing{place == "/home/u/Applications" ? "/mnt/share/Apps" : place, false,
                                     false};
    };
    const PlaceReader reader(access, 50ms, 20s);
    auto release = std::make_shared<std::promise<void>>();
    const auto released = release->get_future().share();
    ASSERT_TRUE(reader.stand("/home/u/Applications"));

    EXPECT_EQ(reader.read<int>("size", "/mnt/share/Apps/./Foo.app/",
                               [released] {
                                   released.wait();
                                   return 1;
                               }),
              std::nullopt);
    for (const auto* name : {"/mnt/share/Apps/Foo.app", "/mnt/share/Apps/Bar/../Foo.app//Contents",
                             "/home/u/Applications/Foo.app", "/home/u/Applications/Foo.app/Contents"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(reader.answers(name));
    }
    EXPECT_TRUE(reader.answers("/home/u/Applications/Bar.app"));
    EXPECT_TRUE(reader.answers("/home/u/Applications"));
    release->set_value();
    EXPECT_TRUE(support::eventually([&] { return reader.answers("/home/u/Applications/Foo.app"); }));
}

}  // namespace
