#include "Porvalis/Updating/Relaunch.h"

#include <gmock/gmock.h>

#include "Porvalis/Updating/tests/UpdateSite.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

const std::string ownId = "com.quellmark.kestrin.relaunched";

TEST(Relaunch, StartsOnlyItsOwnBundleAndQuitsOnlyOnceStarted) {
    support::TempDir dir;
    const auto own = dir.path() / "Own.app";
    const auto other = dir.path() / "Other.app";
    support::writeSampleApp(own, ownId);
    support::writeSampleApp(other, ownId);
    const struct {
        const char* name;
        fs::path app;
        std::function<void()> before;
        int quits;
        std::size_t running;
    } cases[] = {
        {"another bundle", other, [] {}, 0, 0},
        {"own bundle without its executable", own,
         [&] { fs::rename(own / "Contents/MacOS/Sample", dir.path() / "x"); }, 0, 0},
        {"own bundle", own, [&] { fs::rename(dir.path() / "x", own / "Contents/MacOS/Sample"); }, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        int quits = 0;
        Relaunch::make(
            own, [&] { ++quits; }, platform::Logger("com.quellmark.kestrin.porvalis.tests", "update"))(c.app);
        EXPECT_EQ(quits, c.quits);
        EXPECT_EQ(test::instancesFrom(ownId, own) + test::instancesFrom(ownId, other), c.running);
    }
    test::killInstances(ownId, own);
}

}  // namespace
}  // namespace porvalis
