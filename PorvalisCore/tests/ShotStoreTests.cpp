/*
 * Checks how the image URLs of catalog shots become files in a cache folder: which URLs are
 * accepted, what is downloaded, how digests guard the stored bytes and when older builds are
 * removed. Most tests use the fixture, which points the catalog's HTTP session at a test site and
 * gives the store a counting fetch and a gate that a test can close. A test serves images, passes
 * rows to refresh, then compares the folder tree, the site's hit counts and the answers of
 * cachedFile. The remaining tests cover the URL mapping, the live configuration and the choice of
 * an image name by appearance.
 */
#include "PorvalisCore/Shots/ShotStore.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "Platform/Http/HttpError.h"
#include "PorvalisCore/Catalog/CatalogLoader.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Shots/ShotSet.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSite.h"

using platform::Url;
using porvalis::CatalogLoader;
using porvalis::PorvalisCatalog;
using porvalis::ShotStore;
using support::TestSite;
namespace fs = std::filesystem;
namespace Net = porvalis::Net;

namespace {

// Gives the digest as lower-case hex, high nibble first: a byte 0xAF adds "af", so a SHA-256 makes
// 64 characters.
std::string sha256(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest sets length to the bytes it really wrote, 32 for SHA-256. The loop below must
    // stop there, since the rest of the larger buffer is uninitialized.
    EVP_Digest(bytes.data(), bytes.size(), md, &length, EVP_sha256(), nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[md[i] >> 4];
        hex += digits[md[i] & 0xf];
    }
    return hex;
}

// Changes only a to f, which is enough for hex digests; the digits pass through as they are.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The last three parts, such as "lumen/7/a.png", are also the path expected below the cache
// folder, see target().
std::string shotPath(const std::string& app, const std::string& build, const std::string& file) {
    return "/static/porvalis/shots/" + app + "/" + build + "/" + file;
}

// Every item below `folder`, as paths relative to it.
std::set<std::string> tree(const fs::path& folder) {
    // A sorted set makes comparisons independent of the order in which the file system lists
    // entries. Folders count as items too, so an empty folder left behind shows up.
    std::set<std::string> items;
    // The iterator would throw on a missing folder; a cache that was not created yet compares as
    // empty instead.
    if (!fs::exists(folder)) return items;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        items.insert(entry.path().lexically_relative(folder).string());
    return items;
}

// Only the shots vary between tests. The values are matched to the fields of Row by position, so a
// field added or moved there has to be followed here.
PorvalisCatalog::Row row(std::vector<PorvalisCatalog::Shot> shots) {
    return {"com.quellmark.kestrin.lumen",
            "Lumen",
            "",
            "",
            TestSite::url("/lumen"),
            false,
            "1.0",
            1,
            "26.0",
            std::nullopt,
            {},
            std::move(shots),
            std::nullopt,
            std::nullopt,
            {},
            false,
            std::nullopt};
}

// Each image and each digest may be absent on its own, which lets tests build shots with a URL but
// no digest, or with one variant only.
PorvalisCatalog::Shot shot(const std::string& name, std::optional<Url> dark,
                           std::optional<std::string> darkSha256, std::optional<Url> light,
                           std::optional<std::string> lightSha256) {
    PorvalisCatalog::Shot shot;
    shot.name = name;
    shot.dark = std::move(dark);
    shot.darkSha256 = std::move(darkSha256);
    shot.light = std::move(light);
    shot.lightSha256 = std::move(lightSha256);
    return shot;
}

// The parts come back as written in the URL, still percent-encoded: "main%20dark.png" keeps its
// %20 and "+7" its sign. Doubled and trailing slashes are dropped, so
// "//static/porvalis//shots/lumen/7/a.png/" gives the same place as the plain path.
TEST(ShotStorePlace, AcceptsOnlyShotPathsOnTheSiteDomainItself) {
    const auto ok = [](const char* app, const char* build, const char* file) {
        return ShotStore::Place{app, build, file};
    };
    const std::string site = TestSite::siteHost();
    // The build has to be a signed 64-bit number: -9223372036854775808 is the smallest one and
    // passes, while 9223372036854775808 is one above the largest and is refused. Doubly encoded
    // names are refused as well: "%252e%252e" becomes "%2e%2e" after one decoding and ".." after a
    // second. An encoded percent sign by itself, as in "100%25.png", is still accepted.
    const struct {
        std::string url;
        std::optional<ShotStore::Place> expect;
    } cases[] = {
        {"https://" + site + "/static/porvalis/shots/lumen/7/main-dark.png",
         ok("lumen", "7", "main-dark.png")},
        {"https://QUELLMARK.example/static/porvalis/shots/lumen/7/a.png", ok("lumen", "7", "a.png")},
        {"https://" + site + "//static/porvalis//shots/lumen/7/a.png/", ok("lumen", "7", "a.png")},
        {"https://" + site + "/static/porvalis/shots/lumen/+7/a.png", ok("lumen", "+7", "a.png")},
        {"https://" + site + "/static/porvalis/shots/lumen/-9223372036854775808/a.png",
         ok("lumen", "-9223372036854775808", "a.png")},
        {"https://" + site + "/static/porvalis/shots/lumen/7/main%20dark.png",
         ok("lumen", "7", "main%20dark.png")},
        {"https://" + site + "/static/porvalis/shots/lumen/7/100%25.png", ok("lumen", "7", "100%25.png")},
        // Hosts and schemes.
        {"http://" + site + "/static/porvalis/shots/lumen/7/a.png", std::nullopt},
        {"https://" + TestSite::subHost() + "/static/porvalis/shots/lumen/7/a.png", std::nullopt},
        {"https://" + TestSite::foreignHost() + "/static/porvalis/shots/lumen/7/a.png", std::nullopt},
        {"https://" + TestSite::lookalikeHost() + "/static/porvalis/shots/lumen/7/a.png", std::nullopt},
        // Shape of the path.
        {"https://" + site + "/static/porvalis/shots/lumen/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/7/x/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/screens/lumen/7/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/12a/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/+-7/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/9223372036854775808/a.png", std::nullopt},
        // Names that could leave their folder or hide among the temporary files.
        {"https://" + site + "/static/porvalis/shots/lumen/7/.a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/../7/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/%2e%2e/7/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/%2E/7/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/7/%2e%2e%2f%2e%2e%2fx.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/x%2F..%2F..%2F..%2Fetc/7/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/7/..%5C..%5Ca.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/7/a%5Cb.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/7/a.png%00.txt", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/%252e%252e/7/a.png", std::nullopt},
        {"https://" + site + "/static/porvalis/shots/lumen/7/a%252Fb.png", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto url = Url::parse(c.url);
        // Without this check a URL that fails to parse would pass the refusal cases for the wrong
        // reason, because place() also answers nullopt for an absent URL.
        ASSERT_TRUE(url);
        EXPECT_EQ(ShotStore::place(url), c.expect);
    }
    EXPECT_EQ(ShotStore::place(std::nullopt), std::nullopt);
}

// Order of the members matters: the store comes last and is destroyed first, so the gate and
// counter its callbacks reach through this outlive it. The temporary folder comes first and goes
// last.
class ShotStoreTest : public testing::Test {
protected:
    ShotStoreTest() {
        // Has to happen before the first fetch, because fetchCatalog is given no session of its
        // own and the requests should reach this test's site.
        Net::session().configure(site.settings());
        store.cache = dir.path() / "shots";
        // Counts the call and then runs the real catalog fetch, so its host and redirect rules
        // stay in force. The counter also notices attempts that fail before they reach the site.
        store.fetch = [this](const Url& url, std::stop_token stop) {
            ++fetches;
            return CatalogLoader::fetchCatalog(url, stop);
        };
        // Reads the gate at each call, so a test can close it after the store has been set up.
        store.allowed = [this] { return gate.load(); };
    }

    // A shot served by the site with both images, named by their digests unless told otherwise.
    PorvalisCatalog::Shot served(const std::string& name, const std::string& build) {
        // Name, variant and build all go into the body, for example "main dark 7". Every image
        // therefore has its own digest, and mixing up two of them would fail the check.
        const std::string darkPath = shotPath("lumen", build, name + "-dark.png");
        const std::string lightPath = shotPath("lumen", build, name + "-light.png");
        site.serve(darkPath, name + " dark " + build);
        site.serve(lightPath, name + " light " + build);
        return shot(name, TestSite::url(darkPath), sha256(name + " dark " + build), TestSite::url(lightPath),
                    sha256(name + " light " + build));
    }

    // Where the store is expected to keep an image, for example lumen/7/main-dark.png below the
    // cache folder. Tests also write here directly to plant files that no refresh has stored.
    fs::path target(const std::string& build, const std::string& file) const {
        return store.cache / "lumen" / build / file;
    }

    support::TempDir dir;
    TestSite site;
    std::atomic<bool> gate{true};
    std::atomic<int> fetches{0};
    ShotStore store;
};

TEST_F(ShotStoreTest, StoresCheckedImagesAndServesThem) {
    auto shot = served("main", "7");
    shot.darkSha256 = upper(*shot.darkSha256);  // the catalog's case does not matter
    store.refresh({row({shot})});

    // The whole tree is compared, so a stray temporary file fails the test just as a missing image
    // does.
    EXPECT_EQ(tree(store.cache),
              (std::set<std::string>{"lumen", "lumen/7", "lumen/7/main-dark.png", "lumen/7/main-light.png"}));
    EXPECT_EQ(store.cachedFile(shot, true), target("7", "main-dark.png"));
    EXPECT_EQ(store.cachedFile(shot, false), target("7", "main-light.png"));
    EXPECT_EQ(support::read(target("7", "main-dark.png")), "main dark 7");

    // Present and matching: a second refresh downloads nothing.
    store.refresh({row({shot})});
    EXPECT_EQ(fetches, 2);
}

TEST_F(ShotStoreTest, ImageWithTheWrongDigestIsDiscarded) {
    auto shot = served("main", "7");
    // The site still sends "main dark 7", so the download succeeds and only the digest comparison
    // can reject it. The light image of the same shot is stored all the same: one bad image does
    // not end the refresh.
    shot.darkSha256 = sha256("something else");
    store.refresh({row({shot})});

    // Nothing under the target name and no temporary file left behind.
    EXPECT_EQ(tree(store.cache / "lumen" / "7"), (std::set<std::string>{"main-light.png"}));
    EXPECT_EQ(store.cachedFile(shot, true), std::nullopt);
}

TEST_F(ShotStoreTest, FileThatNoLongerMatchesIsRefusedThenReplaced) {
    const auto shot = served("main", "7");
    // Planted before any refresh under the right name with the wrong bytes. cachedFile has to
    // compare the content, not just find the file, and refresh has to treat it as missing.
    support::write(target("7", "main-dark.png"), "damaged");
    EXPECT_EQ(store.cachedFile(shot, true), std::nullopt);

    store.refresh({row({shot})});
    EXPECT_EQ(store.cachedFile(shot, true), target("7", "main-dark.png"));
    EXPECT_EQ(support::read(target("7", "main-dark.png")), "main dark 7");
    EXPECT_EQ(tree(store.cache / "lumen" / "7"), (std::set<std::string>{"main-dark.png", "main-light.png"}));
}

TEST_F(ShotStoreTest, RefusedUrlsAreNeitherFetchedNorCached) {
    const std::string shotFile = "/static/porvalis/shots/lumen/7/a.png";
    const std::string urls[] = {
        "https://" + TestSite::subHost() + shotFile,
        "https://" + TestSite::foreignHost() + shotFile,
        "https://" + TestSite::lookalikeHost() + shotFile,
        "http://" + TestSite::siteHost() + shotFile,
        "https://" + TestSite::siteHost() + "/static/porvalis/shots/%2e%2e/7/a.png",
        "https://" + TestSite::siteHost() + "/static/porvalis/shots/lumen/7/..%2f..%2f..%2fa.png",
        "https://" + TestSite::siteHost() + "/static/porvalis/shots/lumen/7/%252e%252e%252fa.png",
    };
    // A good image is served at the plain path, so a request for it would succeed and be counted.
    // The zero hits at the end thus mean that it was not asked for.
    site.serve(shotFile, "image");
    for (const auto& text : urls) {
        SCOPED_TRACE(text);
        // The dark image has a matching digest, leaving its URL as the only reason for refusal.
        // The light one has no digest.
        const auto image = shot("a", Url::parse(text), sha256("image"), Url::parse(text), std::nullopt);
        ASSERT_TRUE(image.dark);
        store.refresh({row({image})});
        EXPECT_EQ(fetches, 0);
        // Looks at the whole temporary folder instead of the cache alone, so a file written a
        // level or more above the cache would be noticed too.
        EXPECT_EQ(tree(dir.path()), std::set<std::string>{});
        EXPECT_EQ(store.cachedFile(image, true), std::nullopt);
    }
    EXPECT_EQ(site.hits(shotFile), 0);
}

TEST_F(ShotStoreTest, ClosedGateMakesNoRequestAndWritesNothing) {
    const auto shot = served("main", "7");
    // Build 6 is not named by the row, so it is what pruning would remove. Its survival shows that
    // a closed gate holds back deletion as well as downloads.
    support::write(target("6", "old.png"), "old");
    gate = false;
    store.refresh({row({shot})});
    EXPECT_EQ(site.hits(shotPath("lumen", "7", "main-dark.png")), 0);
    EXPECT_EQ(site.hits(shotPath("lumen", "7", "main-light.png")), 0);
    EXPECT_EQ(tree(store.cache), (std::set<std::string>{"lumen", "lumen/6", "lumen/6/old.png"}));
}

TEST_F(ShotStoreTest, GateClosingMidwayStopsFurtherDownloadsAndKeepsOldBuilds) {
    const auto shot = served("main", "7");
    support::write(target("6", "old.png"), "old");
    // Open for the start and the first download, closed from then on.
    std::atomic<int> asked{0};
    // The increment comes first: calls one and two compare 1 and 2 with 2 and answer true, the
    // third compares 3 and answers false. The dark image is fetched before the light one, so only
    // the light one is held back, and the incomplete row keeps build 6.
    store.allowed = [&] { return ++asked <= 2; };
    store.refresh({row({shot})});

    EXPECT_EQ(site.hits(shotPath("lumen", "7", "main-dark.png")), 1);
    EXPECT_EQ(site.hits(shotPath("lumen", "7", "main-light.png")), 0);
    EXPECT_TRUE(fs::exists(target("6", "old.png")));
}

TEST_F(ShotStoreTest, AStopEndsTheRefreshAndKeepsOldBuilds) {
    const auto shot = served("main", "7");
    support::write(target("6", "old.png"), "old");
    std::stop_source stop;
    store.fetch = [&](const Url& url, std::stop_token token) {
        auto bytes = CatalogLoader::fetchCatalog(url, token);
        // Requested only after the bytes have arrived, so the first download itself is not cut
        // short. The stop has to be noticed before the next image and before pruning.
        stop.request_stop();
        return bytes;
    };
    store.refresh({row({shot})}, stop.get_token());

    EXPECT_EQ(site.hits(shotPath("lumen", "7", "main-dark.png")), 1);
    EXPECT_EQ(site.hits(shotPath("lumen", "7", "main-light.png")), 0);
    EXPECT_TRUE(fs::exists(target("6", "old.png")));
}

TEST_F(ShotStoreTest, OlderBuildsArePrunedOnceEveryImageOfTheRowIsPresent) {
    const auto old = served("main", "7");
    store.refresh({row({old})});
    // Makes sure build 7 was really stored; otherwise the checks below on whether it stays or goes
    // would prove nothing.
    ASSERT_TRUE(fs::exists(target("7", "main-dark.png")));

    // Build 8: one image fails to download, so build 7 stays.
    auto main = served("main", "8");
    auto extra = served("extra", "8");
    // Three of the four images of build 8 could be fetched, yet a single missing one that has a
    // digest is enough to keep build 7.
    site.status(shotPath("lumen", "8", "extra-light.png"), 404);
    // A shot without a light digest: its light image is neither fetched nor needed for pruning.
    main.lightSha256.reset();
    store.refresh({row({main, extra})});
    EXPECT_TRUE(fs::exists(target("7", "main-dark.png")));
    EXPECT_EQ(store.cachedFile(main, false), std::nullopt);
    EXPECT_EQ(site.hits(shotPath("lumen", "8", "main-light.png")), 0);

    // Replaces the 404 with the image. The next refresh completes the row, and only then does the
    // lumen/7 folder disappear.
    site.serve(shotPath("lumen", "8", "extra-light.png"), "extra light 8");
    store.refresh({row({main, extra})});
    EXPECT_EQ(tree(store.cache),
              (std::set<std::string>{"lumen", "lumen/8", "lumen/8/main-dark.png", "lumen/8/extra-dark.png",
                                     "lumen/8/extra-light.png"}));
}

// No refresh runs here: the files are written by hand, so cachedFile is tested on its own against
// what is on disk.
TEST_F(ShotStoreTest, CachedFileOnlyForAMatchingDigest) {
    const auto url = TestSite::url(shotPath("lumen", "7", "a.png"));
    const auto lightOnly = [&](std::optional<std::string> digest) {
        return shot("a", std::nullopt, std::nullopt, url, std::move(digest));
    };
    const struct {
        const char* name;
        std::optional<std::string> file;
        PorvalisCatalog::Shot shot;
        bool served;
    } cases[] = {
        {"matching", "image", lightOnly(sha256("image")), true},
        {"upper-case digest", "image", lightOnly(upper(sha256("image"))), true},
        {"other bytes", "imagf", lightOnly(sha256("image")), false},
        {"empty file", "", lightOnly(sha256("image")), false},
        {"no file", std::nullopt, lightOnly(sha256("image")), false},
        {"no digest", "image", lightOnly(std::nullopt), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the case before. Without it the "no file" case would find the one
        // written for "empty file".
        fs::remove_all(store.cache);
        if (c.file) support::write(target("7", "a.png"), *c.file);
        EXPECT_EQ(store.cachedFile(c.shot, false),
                  c.served ? std::optional(target("7", "a.png")) : std::nullopt);
        EXPECT_EQ(store.cachedFile(c.shot, true), std::nullopt);  // the shot has no dark image
    }
    // A folder where the file should be is no file.
    fs::remove_all(store.cache);
    // The path exists here, so a test for existence alone would accept it.
    fs::create_directories(target("7", "a.png"));
    EXPECT_EQ(store.cachedFile(lightOnly(sha256("")), false), std::nullopt);
}

// A redirect may lead to a subdomain of the site, although place() refuses that same host in a
// shot's own URL.
TEST_F(ShotStoreTest, ImagesFollowRedirectsOnlyToTheMakersHosts) {
    site.serve("/moved.png", "image");
    site.redirect(shotPath("lumen", "7", "a.png"), "https://" + TestSite::subHost() + "/moved.png");
    site.redirect(shotPath("lumen", "7", "b.png"), "https://" + TestSite::foreignHost() + "/moved.png");
    EXPECT_EQ(CatalogLoader::fetchCatalog(TestSite::url(shotPath("lumen", "7", "a.png"))), "image");
    EXPECT_THROW(CatalogLoader::fetchCatalog(TestSite::url(shotPath("lumen", "7", "b.png"))),
                 platform::HttpError);
    // Both redirects point at the same path, so one hit means that the foreign one was refused
    // before its target was requested.
    EXPECT_EQ(site.hits("/moved.png"), 1);
}

TEST(ShotStoreLive, CachesUnderTheBundleFolderOfTheUsersCaches) {
    support::TempDir dir;
    // Set before live() is called, because the cache folder is expected to follow this variable.
    const support::ScopedEnv env{{"XDG_CACHE_HOME", dir.path().string()}};
    const auto store = ShotStore::live("com.quellmark.kestrin.porvalis", [] { return false; });
    EXPECT_EQ(store.cache, dir.path() / "com.quellmark.kestrin.porvalis" / "shots");
    EXPECT_FALSE(store.allowed());
    // Images come through the catalog's own fetch, with its 10-second timeout.
    using Fetch = std::string (*)(const platform::Url&, std::stop_token);
    // target() answers a pointer only if the stored callable has exactly this type. A lambda
    // wrapped around the fetch would give null, so this is asserted before the address is
    // compared.
    ASSERT_NE(store.fetch.target<Fetch>(), nullptr);
    EXPECT_EQ(*store.fetch.target<Fetch>(), &CatalogLoader::fetchCatalog);
}

// If neither variant exists, the answer is the name for the wanted appearance: with dark false and
// only "other-light" present, it is "main-light".
TEST(ShotSet, PrefersTheAppearanceThenTheOtherVariant) {
    const struct {
        bool dark;
        std::set<std::string> images;
        const char* expect;
    } cases[] = {
        {true, {"main-dark", "main-light"}, "main-dark"},
        {true, {"main-light"}, "main-light"},
        {true, {}, "main-dark"},
        {false, {"main-dark", "main-light"}, "main-light"},
        {false, {"main-dark"}, "main-dark"},
        {false, {"other-light"}, "main-light"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        // The lambda answers whether an image of that name exists; here the set of the case plays
        // that part.
        EXPECT_EQ(porvalis::ShotSet::name("main", c.dark,
                                          [&](const std::string& name) { return c.images.contains(name); }),
                  c.expect);
    }
}

}  // namespace
