/*
 * Tests the metering gate through a fake source and the blocking image look-up on temporary files.
 * The gate tests start the monitor with the fake, play reports through the callback it kept, and
 * read the result both from `verdict` and from a store whose allowed call is the gate. The look-up
 * tests put files in a cache folder and compare the choice between cached file, shipped image and
 * none.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Crypto/Sha256.h"
#include "Porvalis/Shots/Shots.h"
#include "tests/support/CatalogRows.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSite.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Only the screenshots vary between tests; the look-ups use the URLs in the shots, whose lumen/7
// matches this row's app and build.
PorvalisCatalog::Row rowWith(std::vector<PorvalisCatalog::Shot> shots) {
    auto row = support::catalogRow("com.quellmark.kestrin.lumen", "Lumen", "lumen", "1.0", 7);
    row.screenshots = std::move(shots);
    return row;
}

// A metering source the test reports through; it answers whether a backend exists.
struct FakeMetering {
    bool hasBackend = true;
    std::function<void(bool)> report;
    Shots::MeteringSource source() {
        // Keeps the callback without calling it, unlike the live source, so a test can look at the
        // gate before the first report. The source holds `this`, so the fake must still exist when
        // it is started.
        return {[this](std::function<void(bool)> changed) {
            report = std::move(changed);
            return hasBackend;
        }};
    }
};

class ShotsTest : public ::testing::Test {
protected:
    // The gate and the monitor flag belong to the process. Without the reset, a second test's
    // `startMonitor` would do nothing and its fake would never get a callback.
    ShotsTest() { Shots::testing::reset(); }
    ~ShotsTest() override { Shots::testing::reset(); }

    // Built before `store`, since members are made in the order of their declaration.
    support::ScratchHome home;
    FakeMetering metering;
    // The store as the model makes it: the gate is its allowed call.
    ShotStore store = ShotStore::live("com.quellmark.kestrin.porvalis", &Shots::allowed);
};

TEST_F(ShotsTest, TheGateHasNoVerdictUntilTheMonitorsFirstReport) {
    Shots::startMonitor(metering.source());
    EXPECT_EQ(Shots::verdict(), std::nullopt);
    EXPECT_FALSE(store.allowed());
    // False means not metered, which opens the gate.
    metering.report(false);
    EXPECT_EQ(Shots::verdict(), true);
    EXPECT_TRUE(store.allowed());
}

TEST_F(ShotsTest, WithoutABackendNoVerdictComesAndNothingIsAllowed) {
    // The fake now answers false from `start`, as the live source does when no backend can tell.
    // The test sends no report, so the verdict has to stay empty.
    metering.hasBackend = false;
    Shots::startMonitor(metering.source());
    EXPECT_EQ(Shots::verdict(), std::nullopt);
    EXPECT_FALSE(store.allowed());
}

TEST_F(ShotsTest, MeteredAllowsNoDownloadUntilTheNetworkChanges) {
    Shots::startMonitor(metering.source());
    metering.report(true);
    EXPECT_EQ(Shots::verdict(), false);
    EXPECT_FALSE(store.allowed());
    // Nothing is fetched while the gate is closed.
    int fetched = 0;
    // A copy with its own `fetch` counts downloads without a network, while its allowed call is
    // still the gate.
    ShotStore counting = store;
    counting.fetch = [&](const platform::Url&, std::stop_token) -> std::string {
        ++fetched;
        return {};
    };
    const auto row = rowWith({{.name = "main",
                               .caption = "",
                               .dark = platform::Url::parse("https://" + support::TestSite::siteHost() +
                                                            "/static/porvalis/shots/lumen/7/main-dark.png"),
                               .light = std::nullopt,
                               .darkSha256 = std::string(64, '0'),
                               .lightSha256 = std::nullopt,
                               .w = std::nullopt,
                               .h = std::nullopt}});
    // The row offers a dark picture with a URL and a digest, so the closed gate is what must keep
    // the count at 0.
    counting.refresh({row});
    EXPECT_EQ(fetched, 0);
    metering.report(false);
    EXPECT_TRUE(store.allowed());
}

TEST_F(ShotsTest, StartingTwiceStartsOneMonitor) {
    Shots::startMonitor(metering.source());
    FakeMetering other;
    Shots::startMonitor(other.source());
    EXPECT_EQ(Shots::monitorStarts(), 1);
    // An empty callback proves that the second source was never started, which the count alone
    // would not show.
    EXPECT_FALSE(other.report);
}

class ShotLookUp : public ::testing::Test {
protected:
    support::TempDir cache;
    // The allowed call answers false, so these look-ups depend on the files placed in the cache
    // and not on the gate.
    ShotStore store{cache.path(), {}, [] { return false; }};

    static PorvalisCatalog::Shot shot(const std::string& name, std::optional<std::string> darkDigest,
                                      std::optional<std::string> lightDigest) {
        const auto url = [&](const char* look) {
            return platform::Url::parse("https://" + support::TestSite::siteHost() +
                                        "/static/porvalis/shots/lumen/7/" + name + "-" + look + ".png");
        };
        // The caption carries markup on purpose: the look-up must hand it on unchanged.
        return {.name = name,
                .caption = "<b>" + name + "</b>",
                .dark = url("dark"),
                .light = url("light"),
                .darkSha256 = std::move(darkDigest),
                .lightSha256 = std::move(lightDigest),
                .w = std::nullopt,
                .h = std::nullopt};
    }
    // The bytes need not be a picture. `Shots::image` relies on the store's check and decodes
    // nothing, whereas `ShotImages::build` would leave such a file out.
    fs::path cached(const std::string& file, const std::string& bytes) {
        const auto path = cache.path() / "lumen" / "7" / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(ShotLookUp, VerifiedCacheElseShippedElseNothing) {
    const auto good = cached("main-dark.png", "dark pixels");
    cached("side-dark.png", "tampered");
    const auto shippedNames = [](const std::string& name) {
        return name == "side-light" || name == "main-light";
    };
    // Three shots, three outcomes: "main" has a cached file with the right digest, "side" has a
    // file whose digest differs, and "gone" has no digest, no file and no shipped image. The last
    // is left out, hence two results.
    const auto row =
        rowWith({shot("main", platform::Sha256::ofFile(good).hex(), std::nullopt),
                 shot("side", std::string(64, '0'), std::nullopt), shot("gone", std::nullopt, std::nullopt)});

    const auto found = Shots::images(row, true, &store, shippedNames);
    ASSERT_EQ(found.size(), 2u);
    // The verified cached file, with the caption as the catalog writes it.
    EXPECT_EQ(found[0], (Shots::Image{QString::fromStdString(good.string()), "<b>main</b>"}));
    // A wrong digest in the dark look, with only the light image shipped: the light image.
    EXPECT_EQ(found[1], (Shots::Image{":/shots/side-light.png", "<b>side</b>"}));

    // Without a store, only shipped images; with none shipped, an empty list.
    EXPECT_EQ(Shots::images(row, true, nullptr, shippedNames).front().source, ":/shots/main-light.png");
    // The light look has no digests and no cached files here, so with no shipped names nothing
    // remains to show.
    EXPECT_TRUE(Shots::images(row, false, &store, [](const std::string&) { return false; }).empty());
}

}  // namespace
}  // namespace porvalis
