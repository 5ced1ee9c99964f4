/*
 * Checks the move of a user's folders and settings from the application's former identifier to its
 * current one. run derives the former identifier from the current one, moves what lies under the
 * former name in the data and cache folders, and merges the former settings into the current ones.
 * What already exists under the current name wins, and what could not be moved stays for a later
 * run. Most cases use settings held in memory; the last one uses the live migration with real
 * files.
 */
#include "PorvalisCore/Migration/RenameMigration.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <map>
#include <stdexcept>

#include "Platform/Defaults/Defaults.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using porvalis::RenameMigration;

// These serve both as folder names and as names of settings domains.
const std::string current = "com.quellmark.kestrin.porvalis";
const std::string former = "com.quellmark.kestrin.glimmet";

// Defaults domains in memory; a write can be made to fail.
struct FakeDefaults {
    std::map<std::string, json> domains;
    bool failWrites = false;
    // Counts attempts, not successes, so a write that throws is included.
    int writes = 0;

    // The operations point at this object, so it must outlive the migration. Its domains persist
    // between migrations, which lets a test run a second start.
    RenameMigration migration(const fs::path& support, const fs::path& caches) {
        return {support, caches,
                [this](const std::string& name) -> std::optional<json> {
                    // A missing domain gives no value, which is different from an empty object;
                    // the merge table below tests both.
                    const auto it = domains.find(name);
                    if (it == domains.end()) return std::nullopt;
                    return it->second;
                },
                [this](const json& domain, const std::string& name) {
                    // Counted before the throw, and the throw comes before the store, so a failed
                    // write leaves the domains as they were.
                    ++writes;
                    if (failWrites) throw std::runtime_error("disk full");
                    domains[name] = domain;
                },
                [this](const std::string& name) { domains.erase(name); }};
    }
};

TEST(RenameMigration, FormerIdentifierOnlyForThePrefixOrItsDottedVariants) {
    // Only the prefix is exchanged and the rest is kept, as with ".beta". "porvalisx" begins with
    // the same letters but continues without a dot, so it has no former identifier.
    const struct {
        const char* current;
        std::optional<std::string> former;
    } cases[] = {
        {"com.quellmark.kestrin.porvalis", "com.quellmark.kestrin.glimmet"},
        {"com.quellmark.kestrin.porvalis.beta", "com.quellmark.kestrin.glimmet.beta"},
        {"com.quellmark.kestrin.porvalisx", std::nullopt},
        {"com.quellmark.kestrin", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(RenameMigration::formerID(c.current), c.former);
    }
}

TEST(RenameMigration, FolderMovesWholeWhenTheCurrentOneIsMissing) {
    support::TempDir dir;
    // The variable does not hide the namespace of the same name: before "::" the language looks
    // only for namespaces, types and templates.
    const auto support = dir.path() / "data", caches = dir.path() / "cache";
    support::write(support / former / "catalog.json", "{}");
    support::write(support / former / "shots" / "a.png", "png");
    support::write(caches / former / "c.bin", "c");
    FakeDefaults defaults;

    defaults.migration(support, caches).run(current);

    EXPECT_FALSE(fs::exists(support / former));
    EXPECT_EQ(support::read(support / current / "catalog.json"), "{}");
    EXPECT_EQ(support::read(support / current / "shots" / "a.png"), "png");
    EXPECT_FALSE(fs::exists(caches / former));
    EXPECT_EQ(support::read(caches / current / "c.bin"), "c");
}

TEST(RenameMigration, MergeMovesFreeNamesAndNeverReplaces) {
    support::TempDir dir;
    const auto base = dir.path() / "data";
    support::write(base / former / "free.txt", "former free");
    support::write(base / former / "taken.txt", "former taken");
    support::write(base / former / "folder" / "inner.txt", "former inner");
    support::write(base / current / "taken.txt", "current taken");
    support::write(base / current / "folder" / "other.txt", "current other");
    FakeDefaults defaults;

    // The caches folder does not exist, which must not disturb the move of the data folder.
    defaults.migration(base, dir.path() / "no-caches").run(current);

    EXPECT_EQ(support::read(base / current / "free.txt"), "former free");
    EXPECT_EQ(support::read(base / current / "taken.txt"), "current taken");
    EXPECT_EQ(support::read(base / former / "taken.txt"), "former taken");
    // Folders present on both sides are not merged into.
    EXPECT_FALSE(fs::exists(base / current / "folder" / "inner.txt"));
    EXPECT_EQ(support::read(base / former / "folder" / "inner.txt"), "former inner");
    EXPECT_FALSE(fs::exists(base / former / "free.txt"));

    // Once the names are free, a later start finishes and removes the former folder.
    fs::remove(base / current / "taken.txt");
    fs::remove_all(base / current / "folder");
    // Nothing records that a migration already ran: the same call picks up whatever remains under
    // the former name.
    defaults.migration(base, dir.path() / "no-caches").run(current);
    EXPECT_FALSE(fs::exists(base / former));
    EXPECT_EQ(support::read(base / current / "taken.txt"), "former taken");
    EXPECT_EQ(support::read(base / current / "folder" / "inner.txt"), "former inner");
}

TEST(RenameMigration, AnotherIdentifierTouchesNothing) {
    support::TempDir dir;
    support::write(dir.path() / former / "keep.txt", "k");
    FakeDefaults defaults;
    defaults.domains[former] = {{"a", 1}};

    defaults.migration(dir.path(), dir.path()).run("com.quellmark.kestrin.porvalisx");

    EXPECT_TRUE(fs::exists(dir.path() / former / "keep.txt"));
    // A count of one shows that the former domain was neither removed nor copied to another name.
    EXPECT_EQ(defaults.domains.size(), 1u);
}

TEST(RenameMigration, DefaultsMergeKeepsCurrentValues) {
    // In the first row, former {a:1, b:2} and current {b:3} become {a:1, b:3} in one write, and
    // the former domain is erased. An empty former domain causes neither a write nor an erase.
    // When the write fails, both sides stay as they were and run still returns normally.
    const struct {
        const char* name;
        std::optional<json> former, current;
        bool failWrite;
        std::optional<json> expectFormer, expectCurrent;
        int expectWrites;
    } cases[] = {
        {"both", json{{"a", 1}, {"b", 2}}, json{{"b", 3}}, false, std::nullopt, json{{"a", 1}, {"b", 3}}, 1},
        {"former only", json{{"a", 1}}, std::nullopt, false, std::nullopt, json{{"a", 1}}, 1},
        {"empty former stays", json::object(), json{{"b", 3}}, false, json::object(), json{{"b", 3}}, 0},
        {"no former", std::nullopt, json{{"b", 3}}, false, std::nullopt, json{{"b", 3}}, 0},
        {"failed write keeps the former", json{{"a", 1}}, json{{"b", 3}}, true, json{{"a", 1}},
         json{{"b", 3}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        FakeDefaults defaults;
        defaults.failWrites = c.failWrite;
        // A domain the row leaves out is not created, so that "missing" and "empty" remain
        // separate cases.
        if (c.former) defaults.domains[former] = *c.former;
        if (c.current) defaults.domains[current] = *c.current;

        defaults.migration(dir.path(), dir.path()).run(current);

        // Looks up with find because operator[] would create the domain it is asked about.
        const auto at = [&](const std::string& name) -> std::optional<json> {
            const auto it = defaults.domains.find(name);
            return it == defaults.domains.end() ? std::nullopt : std::optional<json>(it->second);
        };
        EXPECT_EQ(at(former), c.expectFormer);
        EXPECT_EQ(at(current), c.expectCurrent);
        EXPECT_EQ(defaults.writes, c.expectWrites);
    }
}

// The live value on the user's folders: a write that the file system refuses keeps the former
// settings for the next start.
TEST(RenameMigration, LiveValueKeepsTheFormerDomainWhenTheWriteFails) {
    support::TempDir dir;
    support::ScopedEnv env{{"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                           {"XDG_DATA_HOME", (dir.path() / "data").string()},
                           {"XDG_CACHE_HOME", (dir.path() / "cache").string()}};
    // Opens the folder that the live migration finds through XDG_CONFIG_HOME, so the test sees the
    // same settings.
    platform::Defaults defaults(dir.path() / "config" / platform::Defaults::folderName);
    // 8192 bytes, well over the 1024-byte limit set below, so a merged domain containing this
    // value cannot be written. It is stored before the limit applies.
    defaults.set(former, "big", std::string(8 * 1024, 'x'));
    defaults.set(current, "kept", true);
    support::write(dir.path() / "data" / former / "catalog.json", "{}");

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the migration can handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    // Starts from the saved limits, so only the soft limit is lowered and can be raised again
    // afterwards.
    rlimit small = saved;
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    RenameMigration::live().run(current);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so no write meets the default action while the limit is still low.
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(defaults.string(former, "big"), std::string(8 * 1024, 'x'));
    // Only the old value is there: the failed write left no part of the merge behind.
    EXPECT_EQ(defaults.domain(current), json({{"kept", true}}));
    // The folder move does not depend on the settings and succeeds in the same run.
    EXPECT_TRUE(fs::exists(dir.path() / "data" / current / "catalog.json"));

    // With the limit lifted, the second run completes the merge, and the former domain then reads
    // as an empty object.
    RenameMigration::live().run(current);
    EXPECT_EQ(defaults.domain(former), json::object());
    EXPECT_EQ(defaults.domain(current), json({{"big", std::string(8 * 1024, 'x')}, {"kept", true}}));
}

}  // namespace
