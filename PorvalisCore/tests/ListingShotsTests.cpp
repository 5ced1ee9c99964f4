/*
 * Checks how published screenshot listings are found and converted. The fixture writes
 * listing-shots.json files into build folders below a temporary root and asks publishedShots which
 * build it settles on; the later tests hand single entries to shotEntry, which turns bare file
 * names into full addresses under a prefix. The newest-build test takes its expected values from
 * shotEntry itself, so it proves the choice and the order, while the exact shape of a converted
 * entry is pinned by the conversion tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "PorvalisCore/Publishing/Listing.h"
#include "PorvalisCore/Publishing/ListingShots.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
namespace Listing = porvalis::Listing;
using nlohmann::json;

namespace {

// 64 hex digits are the full length of a SHA-256 digest; the tests below show 63 being refused.
const std::string digestA(64, 'a');

// Width and height sit on the dark variant alone, because that is where the conversion takes the
// size from.
json entry(const std::string& name) {
    return {{"name", name},
            {"caption", name + " caption"},
            {"dark", {{"file", name + "-dark.png"}, {"sha256", digestA}, {"w", 1280}, {"h", 800}}},
            {"light", {{"file", name + "-light.png"}, {"sha256", digestA}}}};
}

class PublishedShots : public ::testing::Test {
protected:
    // The app name here has to match the one passed to publishedShots and the one inside prefix.
    fs::path folder() const { return dir.path() / Listing::shotsPath / "velvik"; }

    // The output stream is a temporary, so it is flushed and closed at the end of its statement,
    // before a test reads the folder. Publishing a build twice replaces its listing.
    void publish(const std::string& build, const json& listing) const {
        fs::create_directories(folder() / build);
        std::ofstream(folder() / build / "listing-shots.json") << listing.dump();
    }

    std::optional<std::int64_t> chosen() const {
        const auto shots = Listing::publishedShots(dir.path(), "velvik");
        return shots ? std::optional(shots->build) : std::nullopt;
    }

    support::TempDir dir;
};

// The closing slash matters: the file name is appended directly, so prefix("7") + "b-dark.png"
// ends in "/7/b-dark.png".
std::string prefix(const std::string& build) {
    return "https://" + std::string(build::siteDomain) + "/static/porvalis/shots/velvik/" + build + "/";
}

}  // namespace

TEST_F(PublishedShots, NewestBuildInNumericOrderWins) {
    // As text the order would be "100", "12", "9" and build 9 would win; as numbers 100 does.
    for (const auto* build : {"9", "12", "100"}) publish(build, {{"shots", {entry("a"), entry("b")}}});
    const auto shots = Listing::publishedShots(dir.path(), "velvik");
    ASSERT_TRUE(shots);
    EXPECT_EQ(shots->build, 100);
    EXPECT_EQ(shots->shots, (std::vector<json>{*Listing::shotEntry(entry("a"), prefix("100")),
                                               *Listing::shotEntry(entry("b"), prefix("100"))}));
}

TEST_F(PublishedShots, BrokenListingsArePassedOverWhole) {
    auto partial = json{{"shots", {entry("a"), entry("b"), entry("c")}}};
    // Damages just the second of three entries. The two good ones must not be published on their
    // own.
    partial["shots"][1]["light"].erase("file");
    const struct {
        const char* name;
        std::string listing;
    } cases[] = {
        {"an entry without a light file", partial.dump()},
        {"empty shots", R"({"shots": []})"},
        {"shots not an array", R"({"shots": {"a": 1}})"},
        {"an element not an object", json{{"shots", {entry("a"), "b"}}}.dump()},
        {"not JSON", "{shots"},
        {"array at the top", json::array({entry("a")}).dump()},
    };
    // The good build to fall back on is written once; each case then overwrites the listing of
    // build 100, so 12 is chosen exactly when the newer listing is refused.
    publish("12", {{"shots", {entry("a")}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(folder() / "100");
        // Written as raw text instead of through publish, which takes parsed JSON and so could not
        // carry "{shots".
        std::ofstream(folder() / "100/listing-shots.json") << c.listing;
        EXPECT_EQ(chosen(), 12);
    }
}

TEST_F(PublishedShots, NamesThatAreNoBuildNumbersAreIgnored) {
    fs::create_directories(folder() / "beta");
    // The content is a number but the name is not, and this is a file, not a folder: neither makes
    // it a build.
    std::ofstream(folder() / "latest") << "100";
    EXPECT_EQ(Listing::publishedShots(dir.path(), "velvik"), std::nullopt);
    EXPECT_EQ(Listing::publishedShots(dir.path(), "absent"), std::nullopt);

    publish("5", {{"shots", {entry("a")}}});
    // Twenty digits exceed the 64-bit maximum of 9223372036854775807. The name has to be ignored;
    // wrapped or clamped it could beat build 5.
    publish("99999999999999999999", {{"shots", {entry("a")}}});
    EXPECT_EQ(chosen(), 5);
}

TEST_F(PublishedShots, LeadingZerosAreReadUnderThePlainNumber) {
    // The name reads as 7, and the listing is then looked for under "7". With just "007" on disk
    // nothing is found; once "7" exists its entry "b" is returned, not the "a" from "007".
    publish("007", {{"shots", {entry("a")}}});
    EXPECT_EQ(chosen(), std::nullopt);

    publish("7", {{"shots", {entry("b")}}});
    const auto shots = Listing::publishedShots(dir.path(), "velvik");
    ASSERT_TRUE(shots);
    EXPECT_EQ(shots->build, 7);
    ASSERT_EQ(shots->shots.size(), 1u);
    EXPECT_EQ(shots->shots[0]["dark"], prefix("7") + "b-dark.png");
}

TEST(ShotEntry, ConvertsAnEntryTakingTheSizeFromTheDarkVariant) {
    // Unknown keys are dropped, the light width of 640 is ignored, and an absent caption or digest
    // becomes empty text instead of refusing the entry.
    const auto entry = json::parse(R"({
        "name": "main", "extra": true,
        "dark": {"file": "a-dark.png", "w": 1280, "h": 800},
        "light": {"file": "a-light.png", "w": 640}
    })");
    EXPECT_EQ(Listing::shotEntry(entry, prefix("12")), json({
                                                           {"name", "main"},
                                                           {"caption", ""},
                                                           {"dark", prefix("12") + "a-dark.png"},
                                                           {"light", prefix("12") + "a-light.png"},
                                                           {"darkSha256", ""},
                                                           {"lightSha256", ""},
                                                           {"w", 1280},
                                                           {"h", 800},
                                                       }));

    // The width is passed on with the type it came in, so "1280" stays text. A missing height
    // becomes 0 and a caption of the wrong type becomes empty.
    auto asText = entry;
    asText["dark"]["w"] = "1280";
    asText["dark"].erase("h");
    asText["caption"] = 5;
    const auto converted = Listing::shotEntry(asText, prefix("12"));
    ASSERT_TRUE(converted);
    EXPECT_EQ((*converted)["w"], json("1280"));
    EXPECT_EQ((*converted)["h"], json(0));
    EXPECT_EQ((*converted)["caption"], json(""));
}

TEST(ShotEntry, IncompleteEntriesGiveNothing) {
    // Each value replaces one field of a good entry. A digest that is present but malformed
    // refuses the entry, unlike an absent one, and a file must be a plain name: path separators,
    // "." and ".." are refused.
    const struct {
        const char* name;
        json::json_pointer pointer;
        json value;
    } cases[] = {
        {"name a number", json::json_pointer("/name"), 3},
        {"dark a string", json::json_pointer("/dark"), "a-dark.png"},
        {"light file a number", json::json_pointer("/light/file"), 1},
        {"dark file a path", json::json_pointer("/dark/file"), "../velvik-dark.png"},
        {"light file a folder path", json::json_pointer("/light/file"), "shots/a.png"},
        {"dark file a dot", json::json_pointer("/dark/file"), "."},
        {"light file dot-dot", json::json_pointer("/light/file"), ".."},
        {"dark file empty", json::json_pointer("/dark/file"), ""},
        {"dark digest short", json::json_pointer("/dark/sha256"), std::string(63, 'a')},
        {"light digest not hex", json::json_pointer("/light/sha256"), std::string(63, 'a') + "g"},
        {"dark digest a number", json::json_pointer("/dark/sha256"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh entry per case, so that one fault alone explains the refusal.
        auto broken = entry("a");
        broken[c.pointer] = c.value;
        EXPECT_EQ(Listing::shotEntry(broken, prefix("12")), std::nullopt);
    }
    auto noLight = entry("a");
    noLight.erase("light");
    EXPECT_EQ(Listing::shotEntry(noLight, prefix("12")), std::nullopt);
}

TEST(ShotEntry, FileNamesAreEncodedAndDigestsWrittenInLowerCase) {
    auto shot = entry("a");
    // Unencoded, "#" would start a fragment and "?" a query, cutting the file name short. The
    // space becomes %20, "#" becomes %23 and "?" becomes %3f, with lower-case hex digits.
    shot["dark"]["file"] = "dark mode #1?.png";
    shot["dark"]["sha256"] = "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789";
    const auto converted = Listing::shotEntry(shot, prefix("12"));
    ASSERT_TRUE(converted);
    EXPECT_EQ((*converted)["dark"], prefix("12") + "dark%20mode%20%231%3f.png");
    EXPECT_EQ((*converted)["darkSha256"], "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");
    EXPECT_EQ((*converted)["lightSha256"], digestA);
}
