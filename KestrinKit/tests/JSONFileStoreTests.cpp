/*
 * Checks a store that keeps one value as a JSON file. Saving writes compact JSON with sorted keys
 * and leaves no other file beside it, and a failed save leaves the old file as it was. Loading
 * gives the value back, or nothing when there is no file or it cannot be decoded; in the second
 * case the file is renamed and the move is logged. The tests look at the folder and at the shared
 * log as well as at the returned values. The date parser behind the time fields is tested at the
 * end.
 */
#include "KestrinKit/Storage/JSONFileStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Platform/Log/LogStore.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The fields are declared out of alphabetical order, so the expected text proves that the keys are
// sorted and do not follow the declaration.
struct Settings {
    std::string zeta;
    int alpha = 0;
    std::chrono::system_clock::time_point seen;
    friend bool operator==(const Settings&, const Settings&) = default;
};
// Has to be in the same namespace as Settings, because the library finds the generated functions
// through the type. Reading requires every listed key, which is why a file without one counts as
// undecodable.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Settings, zeta, alpha, seen)

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory iteration has no set order, and the tests compare whole lists and pick entries by
    // index.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads from a log shared by the whole process, so the subsystem is what keeps one test's messages
// apart from another's.
std::vector<std::string> messages(const std::string& subsystem) {
    std::vector<std::string> texts;
    for (const auto& entry : platform::LogStore::shared().entries(subsystem)) {
        EXPECT_EQ(entry.category, "store");
        texts.push_back(entry.message);
    }
    return texts;
}

// Each test logs under its own subsystem, so the read-back sees only its own messages.
std::string subsystemOf(const char* test) {
    return std::string("test.jsonstore.") + test;
}

TEST(JSONFileStore, SavesSortedCompactJsonWithIsoDatesAndReadsItBack) {
    support::TempDir dir;
    // Neither parent folder exists yet, so the save has to create both.
    const auto file = dir.path() / "not" / "yet" / "settings.json";
    const kestrin::JSONFileStore<Settings> store(file, subsystemOf("roundTrip"));
    // The time falls on a whole second, matching the written form, which has no fraction.
    const Settings value{"z", 3,
                         std::chrono::sys_days(std::chrono::year{2026} / 12 / 13) + std::chrono::hours(10) +
                             std::chrono::minutes(40) + std::chrono::seconds(5)};

    store.save(value);

    EXPECT_EQ(read(file), R"({"alpha":3,"seen":"2026-12-13T10:40:05Z","zeta":"z"})");
    EXPECT_EQ(store.load(), value);
    // Nothing but the target may remain, so a temporary file left over from the save would fail
    // here.
    EXPECT_EQ(filesIn(file.parent_path()), std::vector<fs::path>{"settings.json"});
    store.remove();
    EXPECT_FALSE(fs::exists(file));
    // Removing a file that is already gone must not throw.
    store.remove();
}

TEST(JSONFileStore, AMissingFileReadsAsNothingWithoutALogLine) {
    support::TempDir dir;
    const auto subsystem = subsystemOf("missing");
    EXPECT_EQ(kestrin::JSONFileStore<Settings>(dir.path() / "settings.json", subsystem).load(), std::nullopt);
    // A folder at the store's path also reads as nothing: it is not treated as an undecodable
    // file, so it is neither moved aside nor logged.
    fs::create_directory(dir.path() / "folder.json");
    EXPECT_EQ(kestrin::JSONFileStore<Settings>(dir.path() / "folder.json", subsystem).load(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.json"));
    EXPECT_TRUE(messages(subsystem).empty());
}

TEST(JSONFileStore, UndecodableFilesAreMovedAsideNotLost) {
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"not JSON", "{"},
        {"wrong type", R"({"alpha":"three","seen":"2026-12-13T10:40:05Z","zeta":"z"})"},
        {"missing key", R"({"alpha":3,"zeta":"z"})"},
        {"not a date", R"({"alpha":3,"seen":"yesterday","zeta":"z"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        const auto subsystem = subsystemOf(c.name);
        const auto file = dir.path() / "settings.json";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the load.
        std::ofstream(file) << c.bytes;

        EXPECT_EQ(kestrin::JSONFileStore<Settings>(file, subsystem).load(), std::nullopt);

        const auto names = filesIn(dir.path());
        // One entry means the file was moved and not copied: the original name is free again.
        ASSERT_EQ(names.size(), 1u);
        const auto aside = names.front().string();
        EXPECT_TRUE(aside.starts_with("settings.unreadable-") && aside.ends_with(".json")) << aside;
        // The time in the name depends on when the test runs, so only its length is compared.
        EXPECT_EQ(aside.size(), std::string("settings.unreadable-20261213-104005.json").size());
        EXPECT_EQ(read(dir.path() / aside), c.bytes);
        const auto logged = messages(subsystem);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_TRUE(logged[0].starts_with("settings.json unreadable, moved to " + aside + ": ")) << logged[0];
    }
}

// A second undecodable file in the same second gets a numbered name instead of staying where the
// next save would replace it.
TEST(JSONFileStore, ASecondUndecodableFileInTheSameSecondIsNumbered) {
    support::TempDir dir;
    const auto subsystem = subsystemOf("sameSecond");
    const auto file = dir.path() / "settings.json";
    const kestrin::JSONFileStore<Settings> store(file, subsystem);
    // Retried until both loads fall in one second of the clock.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Clears what an earlier attempt left behind, so the count of two below covers the last
        // attempt alone.
        for (const auto& name : filesIn(dir.path())) fs::remove(dir.path() / name);
        std::ofstream(file) << "first";
        const auto before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        EXPECT_EQ(store.load(), std::nullopt);
        std::ofstream(file) << "second";
        EXPECT_EQ(store.load(), std::nullopt);
        // The first reading was taken before the first load and this one after the second, so
        // equal seconds mean both loads fell in that second.
        if (std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) == before) break;
    }

    EXPECT_FALSE(fs::exists(file));
    const auto names = filesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    const auto first = names[1].string();
    // The numbered name sorts first because "-" comes before "." in ASCII, so names[0] holds the
    // second file. Cutting 5 characters removes ".json" before the suffix is added.
    EXPECT_EQ(names[0].string(), first.substr(0, first.size() - 5) + "-2.json");
    EXPECT_EQ(read(dir.path() / names[1]), "first");
    EXPECT_EQ(read(dir.path() / names[0]), "second");
    const auto logged = messages(subsystem);
    ASSERT_FALSE(logged.empty());
    // Messages from earlier attempts are still in the log, so only the newest one is compared.
    EXPECT_EQ(logged.back().rfind("settings.json unreadable, moved to " + names[0].string() + ": ", 0), 0u)
        << logged.back();

    store.save(Settings{"new", 1, {}});
    EXPECT_EQ(read(dir.path() / names[0]), "second");
}

TEST(JSONFileStore, AFailedSaveKeepsThePreviousFile) {
    support::TempDir dir;
    const auto file = dir.path() / "settings.json";
    const kestrin::JSONFileStore<Settings> store(file, subsystemOf("failedSave"));
    store.save(Settings{"old", 1, {}});

    // A lone 0xFF byte is not valid UTF-8 and cannot be written as JSON. The save must report this
    // before it touches the stored file.
    EXPECT_THROW(store.save(Settings{"\xff", 2, {}}), std::system_error);

    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(store.load(), (Settings{"old", 1, {}}));
    EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{"settings.json"});
}

// An offset is taken off to get UTC: 12:40:05+02:00 and 05:10:05-05:30 are both 10:40:05Z. A time
// without a zone, a day or hour out of range, a space in place of the T, or text after the zone is
// refused rather than guessed at.
TEST(JSONDate, ReadsUtcAndOffsetsAndRefusesTheRest) {
    using namespace std::chrono;
    const auto utc = sys_days(year{2026} / 12 / 13) + hours(10) + minutes(40) + seconds(5);
    const struct {
        const char* text;
        std::optional<system_clock::time_point> expect;
    } cases[] = {
        {"2026-12-13T10:40:05Z", utc},          {"2026-12-13T12:40:05+02:00", utc},
        {"2026-12-13T05:10:05-05:30", utc},     {"2026-12-13 10:40:05Z", std::nullopt},
        {"2026-12-13T10:40:05", std::nullopt},  {"2026-02-30T10:40:05Z", std::nullopt},
        {"2026-12-13T24:00:00Z", std::nullopt}, {"2026-12-13T10:40:05Zjunk", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kestrin::parseIsoDate(c.text), c.expect);
    }
}

}  // namespace
