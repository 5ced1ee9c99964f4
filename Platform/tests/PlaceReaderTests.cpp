#include "Platform/Workspace/PlaceReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

#include "tests/support/Eventually.h"

namespace {

using namespace std::chrono_literals;
using platform::PlaceReader;

// A read that hangs (a mount whose server went away) silences its place and everything below it for
// as long as it hangs: later reads there give nothing at once, without a thread of their own, while
// places beside it still answer. Once it ends, the place answers again.
TEST(PlaceReader, AReadThatHangsSilencesItsPlaceUntilItEnds) {
    const PlaceReader reader(PlaceReader::disk(), 50ms);
    auto release = std::make_shared<std::promise<void>>();
    const auto released = release->get_future().share();
    const auto started = std::make_shared<std::atomic<int>>(0);
    const auto hangs = [started, released] {
        ++*started;
        released.wait();
        return 1;
    };

    EXPECT_EQ(reader.read<int>("free space", "/mnt/share", hangs), std::nullopt);
    EXPECT_FALSE(reader.answers("/mnt/share"));
    EXPECT_FALSE(reader.answers("/mnt/share/Apps/Foo.app"));
    EXPECT_TRUE(reader.answers("/mnt/shared"));
    EXPECT_TRUE(reader.answers("/mnt"));
    EXPECT_EQ(reader.read<int>("icon", "/mnt/share/Apps/Foo.app", hangs), std::nullopt);
    EXPECT_EQ(*started, 1) << "a place below one that does not answer is not read";
    EXPECT_EQ(reader.read<int>("free space", "/mnt/shared", [] { return 2; }), 2);

    release->set_value();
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

}  // namespace
