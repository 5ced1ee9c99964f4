/*
 * Checks how catalog JSON is decoded into rows, releases and the hub, and how a catalog is written
 * back as the short apps list. Most tests start from one valid row or release, change a single
 * field and see whether the element is dropped, repaired or kept. Faults inside an element cost at
 * most that element, while text that is not JSON fails the whole document and a newer schema is
 * reported as a result of its own. The last test holds the bundled catalog to its expected
 * contents.
 */
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "PorvalisCore/Catalog/CatalogError.h"

using nlohmann::json;
using porvalis::CatalogError;
using porvalis::PorvalisCatalog;

namespace {

// Lower case, which is also the form that a digest given in capitals is expected to be turned
// into.
const std::string sampleDigest(64, 'a');

// Holds no icon, feed, points or releases, so that tests can add them. Each case below alters a
// copy, which ties the outcome to that one change.
json validRow() {
    return {
        {"id", "com.quellmark.kestrin.orvey"},
        {"name", "Orvey"},
        {"build", 7},
        {"url", "https://quellmark.example/apps/orvey/"},
        {"download",
         {{"url", "https://cdn.quellmark.example/orvey-7.dmg"},
          {"kind", "dmg"},
          {"bytes", 1024},
          {"sha256", sampleDigest}}},
        {"screenshots",
         json::array({{{"name", "main"}, {"dark", "https://quellmark.example/static/d.png"}}})},
    };
}

// Schema 1 is the highest number the decoder accepts; 2 already counts as too new.
json document(const json& row) {
    return {{"schema", 1}, {"apps", json::array({row})}};
}

// The pointer leads into the local result, so the catalog is copied out before that goes away. A
// document that is too new throws, which ends the calling test as a failure.
PorvalisCatalog decoded(const json& doc) {
    auto result = PorvalisCatalog::decode(doc.dump());
    const auto* catalog = result.asCatalog();
    if (!catalog) throw std::runtime_error("document was too new");
    return *catalog;
}

std::optional<PorvalisCatalog::Row> decodeRow(const json& row) {
    return PorvalisCatalog::Row::decode(row);
}

// Works on its own copy, so calls can be nested to change several fields. A key that is not there
// yet, such as /icon, is created by the assignment.
json with(json row, const json::json_pointer& at, json value) {
    row[at] = std::move(value);
    return row;
}

// The last step of the pointer is erased as an object key, so it must name a member and not an
// array index.
json without(json row, const json::json_pointer& at) {
    row[at.parent_pointer()].erase(at.back());
    return row;
}

using P = json::json_pointer;

TEST(PorvalisCatalogRow, RulesThatDropTheRow) {
    // A key that is present but null drops the row for icon and feed, though leaving the key out
    // is fine. Addresses are held to a strict form: even the default port 443 is refused when
    // written out. The byte count ends at 2^62, so 4611686018427387905 is one too many, and 2^64-1
    // would turn into -1 if forced into a signed number. A bad download or screenshot takes the
    // whole row with it.
    const struct {
        const char* name;
        json row;
    } dropped[] = {
        {"no id", without(validRow(), P("/id"))},
        {"id outside the prefix", with(validRow(), P("/id"), "Com.quellmark.orvey")},
        {"id with a slash", with(validRow(), P("/id"), "com.quellmark.kestrin.a/../b")},
        {"id with a quote", with(validRow(), P("/id"), "com.quellmark.kestrin.a\" or true")},
        {"id with a space", with(validRow(), P("/id"), "com.quellmark.kestrin.a b")},
        {"empty name", with(validRow(), P("/name"), "")},
        {"name of bidirectional controls only", with(validRow(), P("/name"), "\u202E\u2066\u200F")},
        {"build 0", with(validRow(), P("/build"), 0)},
        {"build as text", with(validRow(), P("/build"), "7")},
        {"build fraction", with(validRow(), P("/build"), 7.5)},
        {"url http", with(validRow(), P("/url"), "http://quellmark.example/")},
        {"url with port 443", with(validRow(), P("/url"), "https://quellmark.example:443/")},
        {"url with port", with(validRow(), P("/url"), "https://quellmark.example:8443/")},
        {"url with user", with(validRow(), P("/url"), "https://me@quellmark.example/")},
        {"url on a look-alike host", with(validRow(), P("/url"), "https://notquellmark.example/")},
        {"url on another host", with(validRow(), P("/url"), "https://quellmark.example.evil.test/")},
        {"url scheme in capitals", with(validRow(), P("/url"), "HTTPS://quellmark.example/")},
        {"url not a URL", with(validRow(), P("/url"), "not a url")},
        {"icon null", with(validRow(), P("/icon"), nullptr)},
        {"icon off site", with(validRow(), P("/icon"), "https://elsewhere.test/i.png")},
        {"feed null", with(validRow(), P("/feed"), nullptr)},
        {"feed on site", with(validRow(), P("/feed"), "https://quellmark.example/appcast.xml")},
        {"download not an object", with(validRow(), P("/download"), "x")},
        {"download without url", without(validRow(), P("/download/url"))},
        {"download kind in capitals", with(validRow(), P("/download/kind"), "DMG")},
        {"download bytes 0", with(validRow(), P("/download/bytes"), 0)},
        {"download bytes as text", with(validRow(), P("/download/bytes"), "1024")},
        {"download bytes negative", with(validRow(), P("/download/bytes"), -5)},
        {"download bytes over 2^62", with(validRow(), P("/download/bytes"), 4611686018427387905LL)},
        {"download bytes huge float", with(validRow(), P("/download/bytes"), 1e300)},
        {"download bytes unsigned max", with(validRow(), P("/download/bytes"), 18446744073709551615ULL)},
        {"digest of 63", with(validRow(), P("/download/sha256"), std::string(63, 'a'))},
        {"digest not hex", with(validRow(), P("/download/sha256"), std::string(63, 'a') + "g")},
        {"shot not an object", with(validRow(), P("/screenshots/0"), 3)},
        {"shot without name", without(validRow(), P("/screenshots/0/name"))},
        {"shot dark off site", with(validRow(), P("/screenshots/0/dark"), "http://quellmark.example/d.png")},
    };
    // Without this check the cases could be dropped for a fault in the base row and still look
    // right.
    ASSERT_TRUE(decodeRow(validRow()));
    for (const auto& c : dropped) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeRow(c.row));
        // The same row inside a document leaves an empty list of apps; the document itself still
        // decodes.
        EXPECT_TRUE(decoded(document(c.row)).apps.empty());
    }
}

// Each flag is two code points of four bytes each but one visible character, so flags(500) is 500
// characters, 1000 code points and 4000 bytes.
std::string flags(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\U0001F1E9\U0001F1EA";
    return text;
}

TEST(PorvalisCatalogRow, RowsThatPass) {
    // Some wrong values are repaired or ignored where others drop the row. A byte count of 2.5 is
    // cut to 2, while a build of 7.5 is refused above and 7.0 passes as 7. A malformed shot digest
    // or a width of 0 is just left out, and a list of points holding a non-string becomes empty.
    const struct {
        const char* name;
        json row;
        std::function<void(const PorvalisCatalog::Row&)> check;
    } kept[] = {
        {"bare prefix id", with(validRow(), P("/id"), "com.quellmark."), nullptr},
        {"upper-case host", with(validRow(), P("/url"), "https://QUELLMARK.example/x"), nullptr},
        {"no icon key", validRow(), [](const auto& row) { EXPECT_FALSE(row.icon); }},
        {"download bytes 2.5", with(validRow(), P("/download/bytes"), 2.5),
         [](const auto& row) { EXPECT_EQ(row.download->bytes, 2); }},
        {"download bytes 2^62", with(validRow(), P("/download/bytes"), 4611686018427387904LL),
         [](const auto& row) { EXPECT_EQ(row.download->bytes, 4611686018427387904LL); }},
        {"upper-case digest", with(validRow(), P("/download/sha256"), std::string(64, 'A')),
         [](const auto& row) { EXPECT_EQ(row.download->sha256, sampleDigest); }},
        {"no download", without(validRow(), P("/download")),
         [](const auto& row) { EXPECT_FALSE(row.download); }},
        {"screenshots not a list", with(validRow(), P("/screenshots"), "x"),
         [](const auto& row) { EXPECT_TRUE(row.screenshots.empty()); }},
        {"bad shot digest", with(validRow(), P("/screenshots/0/darkSha256"), "abc"),
         [](const auto& row) { EXPECT_FALSE(row.screenshots.at(0).darkSha256); }},
        {"shot width 0", with(validRow(), P("/screenshots/0/w"), 0),
         [](const auto& row) { EXPECT_FALSE(row.screenshots.at(0).w); }},
        {"shot caption mistyped", with(validRow(), P("/screenshots/0/caption"), 5),
         [](const auto& row) { EXPECT_EQ(row.screenshots.at(0).caption, ""); }},
        {"five points", with(validRow(), P("/points"), {"a", "b", "c", "d", "e"}),
         [](const auto& row) {
             // A fifth point is cut off; it does not make the list invalid.
             EXPECT_EQ(row.points, (std::vector<std::string>{"a", "b", "c", "d"}));
         }},
        {"a non-string point", with(validRow(), P("/points"), {"a", 1}),
         [](const auto& row) { EXPECT_TRUE(row.points.empty()); }},
        {"mistyped defaults",
         with(with(with(validRow(), P("/line"), 1), P("/menuBar"), "yes"), P("/minimumOS"), 26),
         [](const auto& row) {
             EXPECT_EQ(row.line, "");
             EXPECT_FALSE(row.menuBar);
             // The minimum system was given as the number 26 and comes out as text with a minor
             // part.
             EXPECT_EQ(row.minimumOS, "26.0");
         }},
        {"bidirectional controls in shown texts",
         with(with(with(with(with(validRow(), P("/name"), "\u202EatleB\u202C"), P("/line"),
                             "a\u2067b\u2069\u200Ec"),
                        P("/points"), {"\u061Cx\u202Ay"}),
                   P("/screenshots/0/caption"), "\u202Dcap\u200Ftion"),
              P("/version"), "\u202E4.1\u202C"),
         [](const auto& row) {
             // The controls are removed wherever they stand, and the letters keep their stored
             // order: "atleB" is not turned round.
             EXPECT_EQ(row.name, "atleB");
             EXPECT_EQ(row.line, "abc");
             EXPECT_EQ(row.points, std::vector<std::string>{"xy"});
             EXPECT_EQ(row.screenshots.at(0).caption, "caption");
             EXPECT_EQ(row.version, "4.1");
         }},
        {"bidirectional controls beside invalid bytes and their neighbours",
         with(validRow(), P("/line"), "\xF0\u200Ex\u2010\u0627\xE2\u202Ey\xE2\x80"),
         [](const auto& row) { EXPECT_EQ(row.line, "\xF0x\u2010\u0627\xE2y\xE2\x80"); }},
        {"bidirectional controls in the accent and the minimum system",
         with(with(validRow(), P("/accent"), "\u2067orvey\u2069"), P("/minimumOS"), "\u202E0.72\u202C"),
         [](const auto& row) {
             // These two are cleaned as well, although they serve for lookup and comparison and
             // not just as shown text.
             EXPECT_EQ(row.accent, "orvey");
             EXPECT_EQ(row.minimumOS, "0.72");
         }},
        {"long accent and minimum system",
         with(with(validRow(), P("/accent"), std::string(20000, 'a')), P("/minimumOS"),
              "26." + std::string(100000, '1')),
         [](const auto& row) {
             EXPECT_EQ(row.accent, std::string(100, 'a'));
             // "26." takes three of the 100 characters, which leaves 97 digits.
             EXPECT_EQ(row.minimumOS, "26." + std::string(97, '1'));
         }},
        {"long shown texts",
         with(with(with(with(with(validRow(), P("/name"), std::string(20000, 'n')), P("/line"),
                             std::string(20000, 'l')),
                        P("/points"), {flags(20000)}),
                   P("/screenshots/0/caption"), std::string(20000, 'c')),
              P("/version"), std::string(100000, '9')),
         [](const auto& row) {
             // Over-long texts are cut, not refused: name and version at 100 characters, line,
             // points and caption at 500.
             EXPECT_EQ(row.name, std::string(100, 'n'));
             EXPECT_EQ(row.line, std::string(500, 'l'));
             // Shows that the limit counts visible characters. Counting code points would leave
             // 250 flags, and counting bytes would leave 62 and split the next one.
             EXPECT_EQ(row.points, std::vector<std::string>{flags(500)});
             EXPECT_EQ(row.screenshots.at(0).caption, std::string(500, 'c'));
             EXPECT_EQ(row.version, std::string(100, '9'));
         }},
        {"shotsBuild negative", with(validRow(), P("/shotsBuild"), -3),
         [](const auto& row) { EXPECT_EQ(row.shotsBuild, -3); }},
        {"whole float build", with(validRow(), P("/build"), 7.0),
         [](const auto& row) { EXPECT_EQ(row.build, 7); }},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.name);
        // Decoded from the JSON value directly, not through a dumped document, because dump throws
        // on the row with invalid UTF-8. In that row just the controls may go: U+2010 shares its
        // first two bytes, E2 80, with U+200E and has to stay, and so does the unfinished E2 80 at
        // the very end.
        const auto row = decodeRow(c.row);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->feed);
        // A case without further checks holds an empty function, and calling that would throw.
        if (c.check) c.check(*row);
    }
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// The version is derived from the build, so release(12) is "1.12". The default note and date are
// valid, which lets a test vary one argument at a time.
json release(std::int64_t build, json notes = {"Faster start."}, std::string date = "2026-03-04") {
    return {{"version", "1." + std::to_string(build)}, {"build", build}, {"date", date}, {"notes", notes}};
}

TEST(PorvalisCatalogRelease, RulesThatDropARelease) {
    // Four of these make exactly 600 characters, the limit for all notes of a release together.
    const std::string n150(150, 'n');
    const std::string kanji200 = repeated("\u5199", 200);      // 600 bytes
    const std::string accented300 = repeated("e\u0301", 300);  // 900 bytes
    // No expected notes means the release is dropped, which also happens when no usable note is
    // left. Notes are taken in order until one would pass 600 characters, and reading stops there:
    // after 599, "yz" would make 601, and "w" is not taken either although it would fit. The count
    // is in visible characters, so 600 kanji of 1800 bytes fit. The date is matched by its digits
    // and dashes alone, which is why 2026-13-45 passes.
    const struct {
        const char* name;
        json element;
        std::optional<std::vector<std::string>> notes;
    } cases[] = {
        {"valid", release(1), std::vector<std::string>{"Faster start."}},
        {"not an object", json::array(), std::nullopt},
        {"empty version", with(release(1), P("/version"), ""), std::nullopt},
        {"build as text", with(release(1), P("/build"), "1"), std::nullopt},
        {"one-digit month", release(1, {"x"}, "2026-3-04"), std::nullopt},
        {"trailing text after the date", release(1, {"x"}, "2026-03-04x"), std::nullopt},
        {"month 13 passes the pattern", release(1, {"x"}, "2026-13-45"), std::vector<std::string>{"x"}},
        {"empty, blank and over-long notes", release(1, {"", " \n\t ", std::string(601, 'x')}), std::nullopt},
        {"notes trimmed, non-strings skipped", release(1, {" a ", 3, "\u00a0b\u2028"}),
         std::vector<std::string>{"a", "b"}},
        {"four of 150 fit exactly", release(1, {n150, n150, n150, n150, "e"}),
         std::vector<std::string>{n150, n150, n150, n150}},
        {"stop at the note that overflows", release(1, {std::string(599, 'x'), "yz", "w"}),
         std::vector<std::string>{std::string(599, 'x')}},
        {"a flag is one character", release(1, {std::string(300, 'x'), flags(300)}),
         std::vector<std::string>{std::string(300, 'x'), flags(300)}},
        {"over the cap in bytes, not in characters", release(1, {kanji200, kanji200, kanji200, "x"}),
         std::vector<std::string>{kanji200, kanji200, kanji200}},
        {"the note whose bytes pass the cap counts the ones before it",
         release(1, {kanji200, kanji200, kanji200 + "\u5199"}), std::vector<std::string>{kanji200, kanji200}},
        {"a combining mark counts with its letter", release(1, {accented300, std::string(300, 'x'), "y"}),
         std::vector<std::string>{accented300, std::string(300, 'x')}},
        {"bidirectional controls go before the trim and the count",
         release(1, {"\u202E a\u2069 ", "\u200F\u2066", std::string(599, 'x') + "\u200E\u061C"}),
         std::vector<std::string>{"a", std::string(599, 'x')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decodedRelease = PorvalisCatalog::Release::decode(c.element);
        // For a dropped release there are no notes to compare, so the loop moves on to the next
        // case.
        if (!c.notes) {
            EXPECT_FALSE(decodedRelease);
            continue;
        }
        ASSERT_TRUE(decodedRelease);
        EXPECT_EQ(decodedRelease->notes, *c.notes);
    }
}

TEST(PorvalisCatalogRelease, VersionIsShownText) {
    // Controls are removed before the test for emptiness, so a version made of nothing else drops
    // the release just as "" does. A long one is cut to 100 characters.
    const struct {
        const char* name;
        std::string version;
        std::optional<std::string> expect;
    } cases[] = {
        {"bidirectional controls", "\u202E2.1\u2069", "2.1"},
        {"bidirectional controls only", "\u202E\u2066\u200F", std::nullopt},
        {"over-long", std::string(100000, '9'), std::string(100, '9')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decodedRelease =
            PorvalisCatalog::Release::decode(with(release(1), P("/version"), c.version));
        EXPECT_EQ(decodedRelease ? std::optional(decodedRelease->version) : std::nullopt, c.expect);
    }
}

TEST(PorvalisCatalogRelease, ListsAreSortedStablyAndCapped) {
    // The list goes in with the oldest build first and holds two releases of build 12 and one
    // element that is no release. That leaves 13 of 14, sorted with the newest first.
    json list = json::array();
    for (int build = 1; build <= 12; ++build) list.push_back(release(build));
    list.push_back(with(release(12), P("/version"), "second twelve"));
    list.push_back(json("not a release"));
    const auto all = PorvalisCatalog::releases(&list);
    ASSERT_EQ(all.size(), 13u);
    // Equal builds keep their order from the document. An unstable sort could put "second twelve"
    // in front.
    EXPECT_EQ(all[0].version, "1.12");
    EXPECT_EQ(all[1].version, "second twelve");
    EXPECT_EQ(all.back().build, 1);

    const auto row = decodeRow(with(validRow(), P("/releases"), list));
    ASSERT_TRUE(row);
    // The limit of ten applies to the row, not to releases(), which returned all 13. The flag
    // records that some were cut off.
    EXPECT_EQ(row->releases.size(), 10u);
    EXPECT_TRUE(row->olderReleases);

    // Exactly ten releases are not cut, so the flag stays off.
    json ten = json::array();
    for (int build = 1; build <= 10; ++build) ten.push_back(release(build));
    EXPECT_FALSE(decodeRow(with(validRow(), P("/releases"), ten))->olderReleases);
}

TEST(PorvalisCatalogDocument, TopLevelAndSchema) {
    // Reduces a decode to its error code, or to nothing when it succeeds.
    auto failure = [](std::string_view text) -> std::optional<CatalogError::Code> {
        try {
            PorvalisCatalog::decode(text);
        } catch (const CatalogError& error) {
            return error.code();
        }
        return std::nullopt;
    };
    EXPECT_EQ(failure("{\"apps\": ["), CatalogError::Code::notJSON);
    EXPECT_EQ(failure(""), CatalogError::Code::notJSON);
    // A lone string is valid JSON by the standard but is reported as no JSON, while an array at
    // the top is reported as corrupt.
    EXPECT_EQ(failure("\"text\""), CatalogError::Code::notJSON);
    // 1e400 is beyond the range of a double. It fails the document even under a key that nothing
    // reads.
    EXPECT_EQ(failure(R"({"zz": 1e400, "apps": []})"), CatalogError::Code::notJSON);
    // The same inside a row: the document fails, where a build of a wrong type would merely drop
    // the row.
    EXPECT_EQ(failure(R"({"apps": [{"build": -1e999}]})"), CatalogError::Code::notJSON);
    EXPECT_EQ(failure("[]"), CatalogError::Code::readCorrupt);

    EXPECT_EQ(PorvalisCatalog::decode("{}"), PorvalisCatalog::Decoded::catalog(PorvalisCatalog{}));
    json tooNew = document(validRow());
    // The newer number outweighs the valid row: the result holds just the schema, with no catalog.
    tooNew["schema"] = 2;
    EXPECT_EQ(PorvalisCatalog::decode(tooNew.dump()), PorvalisCatalog::Decoded::tooNew(2));
    // An older number is kept as given. Given as text, "2" is not read as a number; the schema
    // falls back to 1 and the document is accepted.
    EXPECT_EQ(decoded(with(document(validRow()), P("/schema"), 0)).schema, 0);
    EXPECT_EQ(decoded(with(document(validRow()), P("/schema"), "2")).schema, 1);

    // Of four elements, the number 5 and the foreign id are dropped, and the two remaining rows
    // keep their order.
    json mixed = document(validRow());
    mixed["apps"].push_back(5);
    mixed["apps"].push_back(with(validRow(), P("/id"), "com.quellmark.kestrin.velvik"));
    mixed["apps"].push_back(with(validRow(), P("/id"), "org.other.app"));
    // A hub with an empty version is left out without touching the apps, and a mistyped update
    // date becomes empty text.
    mixed["hub"] = {{"version", ""}, {"build", 3}};
    mixed["updated"] = 12;
    const auto catalog = decoded(mixed);
    ASSERT_EQ(catalog.apps.size(), 2u);
    EXPECT_EQ(catalog.apps[1].id, "com.quellmark.kestrin.velvik");
    EXPECT_FALSE(catalog.hub);
    EXPECT_EQ(catalog.updated, "");

    // Rows are read as the reader meets them; the document's shape must still decide.
    const std::string row = validRow().dump();
    // Rows taken from a first "apps" key must be given up when the key comes again: two rows
    // followed by one give 1, not 3, and a second value that is no list leaves none. Rows one
    // level too deep or under another key do not count.
    const struct {
        const char* name;
        std::string text;
        std::size_t rows;
    } shapes[] = {
        {"apps as an object", R"({"apps": {"a": )" + row + "}}", 0},
        {"rows nested deeper", R"({"apps": [[)" + row + "]]}", 0},
        {"apps under another key", R"({"other": [)" + row + "]}", 0},
        {"last apps key wins", R"({"apps": [)" + row + "," + row + R"(], "apps": [)" + row + "]}", 1},
        {"last apps key is not a list", R"({"apps": [)" + row + R"(], "apps": 5})", 0},
        {"schema after the rows", R"({"apps": [)" + row + R"(], "schema": 0})", 1},
    };
    for (const auto& c : shapes) {
        SCOPED_TRACE(c.name);
        const auto result = PorvalisCatalog::decode(c.text);
        ASSERT_TRUE(result.asCatalog());
        EXPECT_EQ(result.asCatalog()->apps.size(), c.rows);
    }
    // The schema follows the rows here, so the verdict can fall only after they have been read,
    // and it still overrides them.
    EXPECT_TRUE(PorvalisCatalog::decode(R"({"apps": [)" + row + R"(], "schema": 3})").isTooNew());
    // The text breaks off after a complete row. That row must not be returned as if the document
    // were whole.
    EXPECT_THROW(PorvalisCatalog::decode(R"({"apps": [)" + row + "], "), CatalogError);

    json hub = document(validRow());
    hub["hub"] = {
        {"version", "2.0"}, {"build", 9}, {"date", 4}, {"releases", json::array({release(3), release(5)})}};
    const auto withHub = decoded(hub);
    ASSERT_TRUE(withHub.hub);
    // A mistyped date does not cost the hub, unlike its empty version above.
    EXPECT_EQ(withHub.hub->date, "");
    // The hub's releases are sorted as well: 3 and 5 go in, and 5 comes first.
    EXPECT_EQ(withHub.hub->releases.at(0).build, 5);
}

// The texts' and faults' "needs macOS N" reads the major number as SystemVersion parses it.
TEST(PorvalisCatalogRow, MinimumMajor) {
    // An empty part before the dot is passed over, so ".5" gives 5, and a sign is accepted. A part
    // that is not wholly a number gives 0: "12abc.1" is not read as 12.
    const struct {
        std::string text;
        std::int64_t major;
    } cases[] = {{"26.0", 26}, {".5", 5}, {"", 0}, {"word", 0}, {"+7.1", 7}, {"-3", -3}, {"12abc.1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto row = *decodeRow(validRow());
        // Set after decoding, so the parser sees exactly this text and none of the cleaning or
        // defaults of decode.
        row.minimumOS = c.text;
        EXPECT_EQ(row.minimumMajor(), c.major);
    }
}

TEST(PorvalisCatalogSummary, IsTheBoxAppsListAndAlwaysValidJSON) {
    // The exact text for no apps, including the blank line that remains where the rows would
    // stand.
    EXPECT_EQ(PorvalisCatalog::appsSummary(PorvalisCatalog{}), "{\"apps\":[\n\n]}\n");

    auto row = *decodeRow(validRow());
    // Holds the characters that JSON strings cannot carry as they are: a tab, quotes, a backslash,
    // a line break and a control byte. Parsing the list must give back the same text.
    row.line = "tab\there, \"quoted\", back\\slash,\nbell\x07";
    PorvalisCatalog catalog;
    // Two rows, so that the separator between them is covered too; without it the parse below
    // would throw.
    catalog.apps = {row, row};
    const auto text = PorvalisCatalog::appsSummary(catalog);
    EXPECT_TRUE(text.starts_with(
        "{\"apps\":[\n  {\"id\": \"com.quellmark.kestrin.orvey\", \"name\": \"Orvey\", \"line\": "));
    EXPECT_TRUE(text.ends_with("\"url\": \"https://quellmark.example/apps/orvey/\"}\n]}\n"));
    const auto parsed = json::parse(text);
    ASSERT_EQ(parsed["apps"].size(), 2u);
    EXPECT_EQ(parsed["apps"][1]["line"], row.line);
    EXPECT_EQ(parsed["apps"][0]["url"], "https://quellmark.example/apps/orvey/");

    // A row the application builds itself may hold bytes that are not UTF-8: still a valid list.
    row.name = "bad\xff";
    catalog.apps = {row};
    // The byte 0xFF comes out as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    // Passed through unchanged it would make the parser reject the list.
    EXPECT_EQ(json::parse(PorvalisCatalog::appsSummary(catalog))["apps"][0]["name"], "bad\xef\xbf\xbd");
}

TEST(PorvalisCatalogBundled, ShipsTheBoxApps) {
    const auto catalog = PorvalisCatalog::bundled();
    // An exact count: adding or removing a bundled app means changing this number as well.
    ASSERT_EQ(catalog.apps.size(), 13u);
    for (const auto& row : catalog.apps) {
        SCOPED_TRACE(row.id);
        // An accent without a pair of its own falls back to another name, so this comparison
        // reveals a misspelt accent in the bundled data.
        EXPECT_EQ(row.accentPair().name, row.accent);
        // The hub's "Update apps automatically" reaches only ids under the family's prefix.
        EXPECT_TRUE(row.id.starts_with(std::string(build::familyIdentifier) + "."));
    }
    // A copy, altered to a name that has no pair; "pearl" is what such a name falls back to.
    auto unknown = catalog.apps[0];
    unknown.accent = "Orvey";
    EXPECT_EQ(unknown.accentPair().name, "pearl");
    EXPECT_TRUE(PorvalisCatalog::bundledData());
}

}  // namespace
