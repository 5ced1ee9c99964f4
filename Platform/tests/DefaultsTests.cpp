/*
 * Checks the settings store, which keeps each domain as one JSON file in a folder. Most tests
 * write through the fixture's store, or put bytes straight into a domain's file, and then look at
 * the answers, the file and the names left in the folder. Files that do not decode are moved aside
 * with their bytes kept, and the entries that can be saved stay readable. Other tests cover failed
 * writes, refused domain names, changes by another writer and writes from several threads.
 */
#include "Platform/Defaults/Defaults.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "Platform/Log/LogStore.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using platform::Defaults;

void put(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Sorted because a directory iterator gives its entries in no fixed order, and the tests compare
// whole lists. The folder must exist, or the iterator throws.
std::vector<std::string> names(const std::filesystem::path& folder) {
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}

// The members build on each other in this order: the temporary folder, the settings folder's path
// in it, then the store. The settings folder is not made here, so tests that put a file there
// themselves create it first.
struct DefaultsTest : ::testing::Test {
    support::TempDir dir;
    std::filesystem::path folder = dir.path() / "config" / std::string(Defaults::folderName);
    Defaults defaults{folder};
    std::filesystem::path file(const std::string& domain) const { return folder / (domain + ".json"); }
};

TEST_F(DefaultsTest, ValuesRoundTripThroughASortedJsonFile) {
    const std::string domain = "com.example.hub";
    defaults.set(domain, "showInMenuBar", true);
    defaults.set(domain, "settings.tab", "about");
    defaults.set(domain, "checkedAt", std::int64_t{1765690000});
    defaults.set(domain, "notifiedUpdates", json::array({"alpha 2.0", "beta 1.1"}));
    defaults.set(domain, "autoUpdateApps", false);
    defaults.set("com.example.other", "SUAutomaticallyUpdate", true);

    // A second store on the same folder has to take the values from the files, not from what the
    // first one holds in memory.
    Defaults reopened(folder);
    EXPECT_EQ(reopened.boolean(domain, "showInMenuBar"), true);
    EXPECT_EQ(reopened.boolean(domain, "autoUpdateApps"), false);
    EXPECT_EQ(reopened.string(domain, "settings.tab"), "about");
    EXPECT_EQ(reopened.integer(domain, "checkedAt"), 1765690000);
    EXPECT_EQ(reopened.strings(domain, "notifiedUpdates"),
              (std::vector<std::string>{"alpha 2.0", "beta 1.1"}));
    EXPECT_EQ(reopened.value(domain, "settings.tab"), json("about"));
    EXPECT_EQ(reopened.boolean("com.example.other", "SUAutomaticallyUpdate"), true);
    EXPECT_EQ(reopened.boolean("com.example.other", "showInMenuBar"), std::nullopt);

    const auto text = support::read(file(domain));
    // The keys were set in another order, so their positions in the text show that the file is
    // sorted by key.
    EXPECT_LT(text.find("\"autoUpdateApps\""), text.find("\"checkedAt\""));
    EXPECT_LT(text.find("\"checkedAt\""), text.find("\"showInMenuBar\""));
    EXPECT_EQ(json::parse(text), reopened.domain(domain));
}

TEST_F(DefaultsTest, TypedReadsAnswerNoneForAnotherType) {
    const std::string domain = "types";
    defaults.set(domain, "text", "1");
    defaults.set(domain, "number", 1);
    defaults.set(domain, "fraction", 1.5);
    // 2^63 is one more than the largest std::int64_t, so integer() must give none instead of a
    // wrapped negative number.
    defaults.set(domain, "huge", std::uint64_t{1} << 63);
    defaults.set(domain, "mixed", json::array({"a", 1}));
    // Each key may be read as one type at most. A fraction is not cut to an integer, the text "1"
    // is not a number, and one entry that is no text spoils a whole list.
    const struct {
        const char* key;
        bool boolean, string, integer, strings;
    } cases[] = {
        {"text", false, true, false, false},      {"number", false, false, true, false},
        {"fraction", false, false, false, false}, {"huge", false, false, false, false},
        {"mixed", false, false, false, false},    {"absent", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.boolean(domain, c.key).has_value(), c.boolean);
        EXPECT_EQ(defaults.string(domain, c.key).has_value(), c.string);
        EXPECT_EQ(defaults.integer(domain, c.key).has_value(), c.integer);
        EXPECT_EQ(defaults.strings(domain, c.key).has_value(), c.strings);
    }
}

TEST_F(DefaultsTest, RemovesKeysAndDomains) {
    defaults.set("a", "keep", 1);
    defaults.set("a", "drop", 2);
    defaults.set("b", "other", 3);

    defaults.remove("a", "drop");
    // Removing a key that was never set is no failure and leaves the others as they are.
    defaults.remove("a", "never set");
    EXPECT_EQ(defaults.domain("a"), json({{"keep", 1}}));

    defaults.removeDomain("a");
    EXPECT_EQ(defaults.domain("a"), json::object());
    EXPECT_FALSE(std::filesystem::exists(file("a")));
    EXPECT_EQ(defaults.integer("b", "other"), 3);

    // Removing from, or removing, a domain that has no file writes nothing.
    defaults.remove("c", "x");
    defaults.removeDomain("c");
    EXPECT_EQ(names(folder), std::vector<std::string>{"b.json"});
}

TEST_F(DefaultsTest, SetDomainReplacesEveryKey) {
    defaults.set("r", "gone", 1);
    defaults.set("r", "kept", 2);
    defaults.setDomain("r", json({{"kept", 3}, {"added", "x"}}));
    EXPECT_EQ(Defaults(folder).domain("r"), json({{"kept", 3}, {"added", "x"}}));

    // A domain has to be a JSON object. The array is refused before anything is replaced, as the
    // next check shows.
    EXPECT_THROW(defaults.setDomain("r", json::array({1})), std::system_error);
    EXPECT_EQ(defaults.domain("r"), json({{"kept", 3}, {"added", "x"}}));
}

TEST_F(DefaultsTest, UndecodableFileIsMovedAsideAndKept) {
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"broken", "{\"checkOnOpen\": tru"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
    };
    // The name carries a UTC time to the second. The optional number at its end keeps names apart
    // when several files are moved within the same second.
    const std::regex aside(R"(d\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::size_t movedAside = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(file("d"), c.bytes);
        EXPECT_EQ(defaults.domain("d"), json::object());
        EXPECT_FALSE(std::filesystem::exists(file("d")));
        // Copies from earlier cases stay in the folder, so the expected number grows by one with
        // each case.
        ++movedAside;

        // Every copy is kept, also when several are moved aside within one second.
        std::vector<std::string> kept;
        for (const auto& name : names(folder)) {
            EXPECT_TRUE(std::regex_match(name, aside)) << name;
            kept.push_back(support::read(folder / name));
        }
        ASSERT_EQ(kept.size(), movedAside);
        EXPECT_NE(std::find(kept.begin(), kept.end(), c.bytes), kept.end());
    }

    put(file("d"), "garbage");
    defaults.set("d", "checkOnOpen", true);
    EXPECT_EQ(defaults.domain("d"), json({{"checkOnOpen", true}}));
    // The two more are the copy of the garbage and the new d.json: with three copies from the
    // table, five names in all.
    EXPECT_EQ(names(folder).size(), movedAside + 2);
}

std::string times(std::string_view text, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i) result += text;
    return result;
}

// The log store is shared by the whole process, so the result can hold errors from earlier cases
// and tests. Callers compare counts from before and after.
std::vector<platform::LogEntry> errorsOf(const std::string& domain) {
    std::vector<platform::LogEntry> errors;
    for (auto& entry : platform::LogStore::shared().entries(domain))
        if (entry.level == platform::LogLevel::error) errors.push_back(std::move(entry));
    return errors;
}

// A file that cannot be decoded as a whole keeps the entries that decode on their own, is kept
// aside byte for byte, and its move is logged once, with the file and the reason.
TEST_F(DefaultsTest, UndecodableFileKeepsTheEntriesThatDecodeAndLogsTheMove) {
    std::filesystem::create_directories(folder);
    // The kept column lists what can be saved from each file. In the second case the braces, comma
    // and escaped quote inside a text must not be taken for structure. In the third, "a" is
    // complete and kept, while "c" is cut off within its array and dropped.
    const struct {
        const char* name;
        std::string bytes;
        json kept;
        const char* reason;
    } cases[] = {
        {"an invalid byte",
         "{\"a\": 1, \"menu\": \"\xff\", \"showInMenuBar\": false}",
         {{"a", 1}, {"showInMenuBar", false}},
         "invalid string"},
        {"a number out of range",
         "{\"checkedAt\": 1e400, \"showInMenuBar\": false, \"tab\": \"a,}\\\"{\"}",
         {{"showInMenuBar", false}, {"tab", "a,}\"{"}},
         "number overflow"},
        {"a cut-off end",
         "{\"a\": [1, {\"b\": 2}], \"c\": [1, 2",
         {{"a", json::array({1, {{"b", 2}}})}},
         "unexpected end"},
        {"not an object", "[1, 2, 3]", json::object(), "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's files, so that the only name other than d.json is this case's
        // copy.
        for (const auto& name : names(folder)) std::filesystem::remove(folder / name);
        put(file("d"), c.bytes);
        // Taken before the first read, because that read moves the file and logs it.
        const auto logged = errorsOf("d").size();

        EXPECT_EQ(defaults.domain("d"), c.kept);
        // A new store on the folder must find the same entries. The count below allows one error
        // for all these reads, so the later ones must not report the file again.
        EXPECT_EQ(Defaults(folder).domain("d"), c.kept);
        EXPECT_EQ(defaults.boolean("d", "showInMenuBar"),
                  c.kept.contains("showInMenuBar") ? std::optional(false) : std::nullopt);

        std::filesystem::path aside;
        for (const auto& name : names(folder))
            if (name != "d.json") aside = folder / name;
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(support::read(aside), c.bytes);
        const auto errors = errorsOf("d");
        ASSERT_EQ(errors.size(), logged + 1);
        // The last entry is this case's, and it must name both the copy's full path and the
        // reason.
        EXPECT_NE(errors.back().message.find(aside.string()), std::string::npos) << errors.back().message;
        EXPECT_NE(errors.back().message.find(c.reason), std::string::npos) << errors.back().message;
    }
}

// Files no settings writer makes: a read and the next write come back at once, and the file the
// write leaves holds the entries kept and the new one, compactly.
TEST_F(DefaultsTest, HostileFilesLeaveABoundedFile) {
    std::filesystem::create_directories(folder);
    // Deep nesting costs only the deep entry: "keep" survives whether it comes before or after it.
    // The 5 MiB file loses everything, even the small entry at its start. Twenty levels are still
    // ordinary content and are kept whole.
    const struct {
        const char* name;
        std::string bytes;
        json kept;
    } cases[] = {
        {"100000 nested arrays",
         "{\"keep\": true, \"deep\": " + times("[", 100000) + times("]", 100000) + "}",
         {{"keep", true}}},
        {"10000 nested objects",
         "{\"deep\": " + times("{\"a\": ", 10000) + "1" + times("}", 10000) + ", \"keep\": true}",
         {{"keep", true}}},
        {"5 MiB of text", "{\"keep\": true, \"big\": \"" + std::string(5 << 20, 'x') + "\"}", json::object()},
        {"20 levels",
         "{\"keep\": " + times("[", 20) + times("]", 20) + "}",
         {{"keep", json::parse(times("[", 20) + times("]", 20))}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : names(folder)) std::filesystem::remove(folder / name);
        put(file("d"), c.bytes);
        EXPECT_EQ(defaults.domain("d"), c.kept);
        // This write comes after a read that had to deal with the hostile file, so it must build
        // on the entries kept.
        defaults.set("d", "added", 1);
        auto expected = c.kept;
        expected["added"] = 1;
        const auto text = support::read(file("d"));
        EXPECT_EQ(json::parse(text), expected);
        // Compactly written, the 20 levels and the added key take about 60 bytes. An indent for
        // each level would pass 200, so the limit guards the layout as well as the content.
        EXPECT_LT(text.size(), 200u);
    }
}

// A read answers from the decoded file until another writer replaces or changes it.
TEST_F(DefaultsTest, AnotherWritersChangeIsSeen) {
    defaults.set("d", "k", 1);
    EXPECT_EQ(defaults.integer("d", "k"), 1);
    // Written under another name and then renamed over the domain's file, so the store sees a
    // replaced file, not one changed in place.
    put(folder / "d.next", "{\"k\": 2, \"other\": true}");
    std::filesystem::rename(folder / "d.next", file("d"));
    EXPECT_EQ(defaults.integer("d", "k"), 2);
    std::filesystem::remove(file("d"));
    // Once the file is gone, the value read before must not be answered from memory.
    EXPECT_EQ(defaults.integer("d", "k"), std::nullopt);
}

TEST_F(DefaultsTest, RemovingAnUndecodableDomainKeepsItsBytes) {
    std::filesystem::create_directories(folder);
    put(file("d"), "not json");
    defaults.removeDomain("d");
    const auto left = names(folder);
    // One file must remain, under whatever name; the test asks only that its bytes are unchanged.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(support::read(folder / left[0]), "not json");
}

// A write cut short (here by a file-size limit, as a full disk would) keeps the old file.
TEST_F(DefaultsTest, FailedWriteLeavesTheOldFile) {
    defaults.set("d", "small", "old");
    const auto before = support::read(file("d"));

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error the store can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The 64 KiB
    // value is far above these 1024 bytes, and the limit holds for the whole process, so it is put
    // back right after the write.
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(defaults.set("d", "large", std::string(64 * 1024, 'x')), std::system_error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    // Text that is not UTF-8 cannot be written as JSON: refused before the file is touched.
    EXPECT_THROW(defaults.set("d", "bytes", "\xff\xfe"), std::system_error);

    EXPECT_EQ(support::read(file("d")), before);
    // A failed write must also leave no partly written file beside the old one.
    EXPECT_EQ(names(folder), std::vector<std::string>{"d.json"});
}

TEST_F(DefaultsTest, DomainMustBeAPlainFileName) {
    // The last name is built with its length so that the zero byte stays inside it. Passed on as a
    // C string it would end there and name the domain "a".
    const std::string domains[] = {"", ".", "..", "../escape", "a/b", std::string("a\0b", 3)};
    for (const auto& domain : domains) {
        SCOPED_TRACE(domain);
        EXPECT_THROW(defaults.set(domain, "k", 1), std::system_error);
        EXPECT_THROW(defaults.domain(domain), std::system_error);
    }
    // Where "../escape" would have landed: one level above the settings folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "config" / "escape.json"));
}

TEST_F(DefaultsTest, UnreadableFileIsAFailureNotAnEmptyDomain) {
    // A folder in the file's place cannot be read as a file, whichever user runs the test, root
    // included.
    std::filesystem::create_directories(file("d"));
    EXPECT_THROW(defaults.domain("d"), std::system_error);
    // Unlike bytes that do not decode, a file that cannot be read is not moved aside.
    EXPECT_TRUE(std::filesystem::is_directory(file("d")));
}

TEST_F(DefaultsTest, ConcurrentSetsKeepEveryKey) {
    constexpr int threads = 4;
    constexpr int perThread = 25;
    {
        // The block ends before the check because the jthread destructors join there, so all
        // writes are done by then.
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([this, t] {
                // Each thread has a store of its own, so a lock held inside one object would not
                // keep them apart. A set reads the domain, adds a key and writes it back; without
                // exclusion, two at once would lose a key.
                Defaults own(folder);
                for (int i = 0; i < perThread; ++i)
                    own.set("shared", std::to_string(t) + "." + std::to_string(i), i);
            });
    }
    // The keys run from "0.0" to "3.24" without a repeat, so 4 * 25 = 100 must be left.
    EXPECT_EQ(defaults.domain("shared").size(), std::size_t{threads * perThread});
}

}  // namespace
