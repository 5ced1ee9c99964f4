/*
 * Checks how app listings and their release notes are read from disk, and how a download address
 * is mapped to a feed path and a folder. Tests build small folder trees in a temporary directory,
 * then call App::read for one listing folder or readAll for a whole tree. Broken listings and
 * notes that break the rules surface as Listing::Problem with the offending path, while
 * undecodable bytes surface as a system error. The address tests touch no disk and expect empty
 * results instead of exceptions.
 */
#include "PorvalisCore/Publishing/Listing.h"

#include <gtest/gtest.h>

#include <system_error>

#include "BuildSettings.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
namespace Listing = porvalis::Listing;
using porvalis::ReleaseNotes;

namespace {

// The smallest content that reads as a listing. The id is pasted in unescaped, so it must hold no
// quotes or backslashes.
std::string listingJSON(const std::string& id) {
    return R"({"id": ")" + id + R"(", "reviewedFor": "1.0"})";
}

// Keeps the order of the apps, so comparing ids also checks the sorting.
std::vector<std::string> ids(const std::vector<Listing::App>& apps) {
    std::vector<std::string> result;
    for (const auto& app : apps) result.push_back(app.id);
    return result;
}

// The path has to bring its own leading slash, since it is joined straight to the host.
std::string site(const std::string& path) {
    return std::string("https://") + build::siteDomain + path;
}

}  // namespace

TEST(Listing, ReadsEveryListingInPathOrderAndSkipsTheRest) {
    support::TempDir dir;
    const auto apps = dir.path() / "Apps";
    // Written out of order on purpose of the check: by path, ".Hidden" comes before "Porvalis"
    // because a dot sorts before letters, and "listing/listing.json" comes before
    // "listing/orvey/listing.json".
    support::write(apps / "Velvik/listing/listing.json", listingJSON("velvik"));
    support::write(apps / "Torsel/listing/listing.json", listingJSON("torsel"));
    support::write(apps / "Porvalis/listing/listing.json", listingJSON(std::string(Listing::hubId)));
    support::write(apps / "Porvalis/listing/orvey/listing.json", listingJSON("orvey"));
    support::write(apps / ".Hidden/listing/listing.json", listingJSON("hidden"));
    support::write(apps / "README.md", "not a folder");
    // A listing folder without a listing.json is skipped here, although App::read on such a folder
    // throws.
    fs::create_directories(apps / "Empty/listing");

    const auto read = Listing::readAll(apps);
    EXPECT_EQ(ids(read),
              (std::vector<std::string>{"hidden", std::string(Listing::hubId), "orvey", "torsel", "velvik"}));
    // The stored folder is the one that holds listing.json, not the app's own folder above it.
    EXPECT_EQ(read[3].folder, apps / "Torsel/listing");

    // A root that does not exist gives an empty list, not an error.
    EXPECT_TRUE(Listing::readAll(dir.path() / "absent").empty());
}

TEST(Listing, FirstBadListingFailsTheWholeRead) {
    support::TempDir dir;
    const auto apps = dir.path() / "Apps";
    // Alpha is good, Beta lacks reviewedFor and Gamma is an array. Beta comes first in path order
    // among the bad ones, so the problem names its file, and Alpha is not returned either.
    support::write(apps / "Alpha/listing/listing.json", listingJSON("alpha"));
    support::write(apps / "Beta/listing/listing.json", R"({"id": "beta"})");
    support::write(apps / "Gamma/listing/listing.json", "[]");
    try {
        Listing::readAll(apps);
        FAIL() << "no failure";
    } catch (const Listing::Problem& problem) {
        EXPECT_EQ(problem, Listing::Problem::unreadable(apps / "Beta/listing/listing.json"));
    }
}

TEST(Listing, ListingWithoutIdAndReviewedForIsUnreadable) {
    const struct {
        const char* name;
        std::optional<std::string> content;
    } cases[] = {
        {"id is a number", R"({"id": 7, "reviewedFor": "1.0"})"},
        {"no reviewedFor", R"({"id": "velvik"})"},
        {"not JSON", "{id: velvik"},
        {"array at the top", R"([{"id": "velvik", "reviewedFor": "1.0"}])"},
        {"no file", std::nullopt},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir.path() / c.name / "listing";
        fs::create_directories(folder);
        // The case without content leaves the folder empty; a missing file is reported as the same
        // problem as a malformed one.
        if (c.content) support::write(folder / "listing.json", *c.content);
        try {
            Listing::App::read(folder);
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test at once.
            ADD_FAILURE() << "read";
        } catch (const Listing::Problem& problem) {
            EXPECT_EQ(problem, Listing::Problem::unreadable(folder / "listing.json"));
            EXPECT_EQ(std::string(problem.what()),
                      (folder / "listing.json").string() + " is not a listing (needs id and reviewedFor)");
        }
    }
}

TEST(Listing, MistypedLineAndPointsCountAsAbsent) {
    // Absent and empty stay apart: "points": [] gives an empty list and "line": "" gives empty
    // text, while a wrong type gives no value. One point of the wrong type discards the whole
    // list, so ["One", 2] does not become ["One"].
    const struct {
        const char* name;
        const char* extra;
        std::optional<std::string> line;
        std::optional<std::vector<std::string>> points;
    } cases[] = {
        {"both given", R"("line": "Fast notes", "points": ["One", "Two"])", "Fast notes",
         std::vector<std::string>{"One", "Two"}},
        {"neither", "", std::nullopt, std::nullopt},
        {"line a number", R"("line": 3, "points": [])", std::nullopt, std::vector<std::string>{}},
        {"a point a number", R"("line": "", "points": ["One", 2])", "", std::nullopt},
        {"points a string", R"("points": "One")", std::nullopt, std::nullopt},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir.path() / c.name;
        // The comma is added just when there is something to follow it; a trailing comma would
        // make the JSON invalid and fail the case for another reason.
        std::string extra = *c.extra ? std::string(", ") + c.extra : "";
        support::write(folder / "listing.json", R"({"id": "velvik", "reviewedFor": "2.0")" + extra + "}");
        const auto app = Listing::App::read(folder);
        // There is no notes folder in these cases, which gives an empty map and not a failure.
        EXPECT_EQ(app, (Listing::App{"velvik", folder, c.line, c.points, "2.0", {}}));
    }
}

TEST(Listing, NotesComeFromTxtFilesOnlyHiddenOnesIncluded) {
    support::TempDir dir;
    const auto folder = dir.path() / "listing";
    support::write(folder / "listing.json", listingJSON("velvik"));
    // Lines are trimmed and the blank one between them is dropped, which leaves two paragraphs.
    support::write(folder / "notes/2.0.txt", "  Faster start.  \n\nSmaller download.\n");
    support::write(folder / "notes/2.0.md", "Markdown");
    // The extension is compared with its case, so this file is skipped. Its name differs from
    // 2.0.txt by more than case, so the two stay separate on a case-insensitive volume as well.
    support::write(folder / "notes/2.1.TXT", "Upper case");
    support::write(folder / "notes/._2.0.txt", "Resource fork");
    const auto app = Listing::App::read(folder);
    // The key is the file name without ".txt", which makes the hidden file's key "._2.0".
    EXPECT_EQ(app.notes, (std::map<std::string, ReleaseNotes>{
                             {"2.0", ReleaseNotes{{"Faster start.", "Smaller download."}}},
                             {"._2.0", ReleaseNotes{{"Resource fork"}}},
                         }));
}

TEST(Listing, NotesThatAreNoUtf8TextFailWithTheReadError) {
    support::TempDir dir;
    const auto folder = dir.path() / "listing";
    support::write(folder / "listing.json", listingJSON("velvik"));
    support::write(folder / "notes/2.0.txt", "Fine.");
    // The length is given because the text starts with a zero byte, at which the plain C-string
    // constructor would stop. The byte 0xFF occurs nowhere in valid UTF-8, so decoding fails, and
    // the good 2.0.txt beside it does not save the read.
    support::write(folder / "notes/._2.0.txt", std::string("\x00\x05\x16\x07\xff\xfe", 6));
    try {
        Listing::App::read(folder);
        FAIL() << "read";
    } catch (const Listing::Problem&) {
        FAIL() << "a read error, not a listing problem";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::illegal_byte_sequence);
    }
}

TEST(Listing, NotesBreakingTheRulesFailWithTheirPath) {
    // The problem carries the measured amount, 5 paragraphs or 601 characters. Lines of nothing
    // but whitespace do not count as paragraphs, so three of them are reported as empty.
    const struct {
        const char* name;
        std::string text;
        ReleaseNotes::Problem problem;
        std::string description;
    } cases[] = {
        {"five paragraphs", "One\nTwo\nThree\nFour\nFive\n", ReleaseNotes::Problem::tooManyParagraphs(5),
         "tooManyParagraphs(5)"},
        {"only blank lines", "\n   \n\t\n", ReleaseNotes::Problem::empty(), "empty"},
        {"too long", std::string(601, 'x'), ReleaseNotes::Problem::tooLong(601), "tooLong(601)"},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir.path() / c.name;
        support::write(folder / "listing.json", listingJSON("velvik"));
        const auto notes = folder / "notes/3.0.txt";
        support::write(notes, c.text);
        try {
            Listing::App::read(folder);
            ADD_FAILURE() << "read";
        } catch (const Listing::Problem& problem) {
            EXPECT_EQ(problem, Listing::Problem::badNotes(notes, c.problem));
            // The message is the path of the notes file, not of the listing, followed by the rule
            // that was broken.
            EXPECT_EQ(std::string(problem.what()), notes.string() + ": " + c.description);
        }
    }
}

TEST(Listing, DownloadAddressMapsToFeedPathAndFolder) {
    // An address needs exactly three segments after empty ones are dropped:
    // "//dl//velvik/Velvik.dmg" still counts as dl, velvik and the file. The middle one becomes
    // part of a path, so it is judged after percent-decoding: "%2e%2e" would otherwise lead to
    // "porvalis/../appcast.xml". The hub's feed lies directly in the porvalis folder, and orvey
    // under /static has a feed but no download folder.
    const struct {
        const char* name;
        std::optional<std::string> url;
        std::optional<std::string> feed;
        std::optional<std::string> folder;
    } cases[] = {
        {"an app", site("/dl/velvik/Velvik.dmg"), "public/static/porvalis/velvik/appcast.xml", "velvik"},
        {"the hub", site("/dl/porvalis/Porvalis.dmg"), "public/static/porvalis/appcast.xml", "porvalis"},
        {"orvey", site("/static/orvey/Orvey.zip"), "public/static/orvey/appcast.xml", std::nullopt},
        {"any scheme", "http://" + std::string(build::siteDomain) + "/dl/velvik/Velvik.dmg",
         "public/static/porvalis/velvik/appcast.xml", "velvik"},
        {"empty segments dropped", site("//dl//velvik/Velvik.dmg"),
         "public/static/porvalis/velvik/appcast.xml", "velvik"},
        {"allowed characters", site("/dl/Velvik_2.x-beta/V.zip"),
         "public/static/porvalis/Velvik_2.x-beta/appcast.xml", "Velvik_2.x-beta"},
        {"four segments", site("/dl/velvik/2.0/Velvik.dmg"), std::nullopt, std::nullopt},
        {"two segments", site("/dl/Velvik.dmg"), std::nullopt, std::nullopt},
        {"other first segment", site("/files/velvik/Velvik.dmg"), std::nullopt, std::nullopt},
        {"static other app", site("/static/velvik/Velvik.dmg"), std::nullopt, std::nullopt},
        {"subdomain", "https://cdn." + std::string(build::siteDomain) + "/dl/velvik/Velvik.dmg", std::nullopt,
         std::nullopt},
        {"other host", "https://example.org/dl/velvik/Velvik.dmg", std::nullopt, std::nullopt},
        {"no URL", "dl/velvik/Velvik.dmg", std::nullopt, std::nullopt},
        {"absent", std::nullopt, std::nullopt, std::nullopt},
        {"encoded dot-dot", site("/dl/%2e%2e/Velvik.dmg"), std::nullopt, std::nullopt},
        {"encoded slash", site("/dl/..%2f..%2fetc/Velvik.dmg"), std::nullopt, std::nullopt},
        {"single dot encoded", site("/dl/%2E/Velvik.dmg"), std::nullopt, std::nullopt},
        {"hidden folder", site("/dl/.git/Velvik.dmg"), std::nullopt, std::nullopt},
        {"space", site("/dl/vel%20vik/Velvik.dmg"), std::nullopt, std::nullopt},
        {"plus sign", site("/dl/vel+vik/Velvik.dmg"), std::nullopt, std::nullopt},
    };
    // Both functions take the same optional address, and a missing one gives no result from
    // either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Listing::feedPath(c.url), c.feed);
        EXPECT_EQ(Listing::downloadFolder(c.url), c.folder);
    }
}
