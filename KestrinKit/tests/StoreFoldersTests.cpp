/*
 * Checks which folders StoreFolders picks from the arguments and the scripted and testing flags,
 * and when TestHost and ScriptedRun detect their kind of run. The fixture points the XDG variables
 * into a temporary folder, and its helpers build the expected layouts, which the tests compare as
 * whole values. The detection tests pass the environment and arguments in directly, so those cases
 * do not depend on the real process.
 */
#include "KestrinKit/Storage/StoreFolders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "KestrinKit/Storage/ScriptedRun.h"
#include "KestrinKit/Storage/TestHost.h"
#include "KestrinKit/tests/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kestrin::StoreFolders;

constexpr const char* name = "com.quellmark.kestrin.porvalis";

class StoreFoldersTest : public ::testing::Test {
protected:
    // Must stay ahead of env_: members are built in order, and env_ reads dir_.path() in its
    // initialiser.
    support::TempDir dir_;
    ScopedEnv env_{{"XDG_DATA_HOME", (dir_.path() / "data").string()},
                   {"XDG_CACHE_HOME", (dir_.path() / "cache").string()}};

    // The only layout whose third value is empty; under() fills it with a path below its root.
    StoreFolders normal() const {
        return {dir_.path() / "data" / name, dir_.path() / "data" / StoreFolders::appGroup, std::nullopt};
    }
    fs::path testRoot() const {
        return dir_.path() / "cache" / "Kestrin" / (std::string("state-apptest-") + name);
    }
    StoreFolders under(const fs::path& root) const {
        return {root / name, root / "shared", (root / "defaults").string()};
    }
};

TEST_F(StoreFoldersTest, TheFirstLayoutThatAppliesWins) {
    // The flag counts only with a value after it. As the last argument it is passed over, so the
    // testing flag decides between the test layout and the normal one.
    const std::vector<std::string> stateDir = {"app", "--state-dir", "/tmp/s"};
    const std::vector<std::string> lastArgument = {"app", "--state-dir"};
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool scripted;
        bool testing;
        StoreFolders expect;
    } cases[] = {
        {"scripted state folder", stateDir, true, false, under("/tmp/s")},
        {"scripted beats testing", stateDir, true, true, under("/tmp/s")},
        {"state folder without the scripted flag", stateDir, false, false, normal()},
        {"state folder as the last argument, testing", lastArgument, true, true, under(testRoot())},
        {"state folder as the last argument", lastArgument, true, false, normal()},
        {"testing", {"app"}, false, true, under(testRoot())},
        {"normal", {"app"}, false, false, normal()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoreFolders(name, c.arguments, c.scripted, c.testing), c.expect);
    }
    EXPECT_EQ(StoreFolders::appGroup, "QUELLMARK0.com.quellmark.kestrin");
}

TEST_F(StoreFoldersTest, ARelativeStateFolderIsTakenFromTheWorkingFolder) {
    const auto folders = StoreFolders(name, {"--state-dir", "state"}, true, false);
    EXPECT_EQ(folders.app, fs::current_path() / "state" / name);
}

TEST_F(StoreFoldersTest, TheTestLayoutStartsEmptyAndNoLayoutMakesFolders) {
    // Leaves behind what an earlier test run could have stored, to show that building the test
    // layout clears the whole root.
    fs::create_directories(testRoot() / name);
    std::ofstream(testRoot() / name / "catalog.json") << "{}";

    const auto folders = StoreFolders(name, {}, true, true);

    EXPECT_EQ(folders, under(testRoot()));
    EXPECT_FALSE(fs::exists(testRoot()));
    // Built only for its side effects: choosing the normal layout must not create the data folder.
    StoreFolders(name, {}, false, false);
    EXPECT_FALSE(fs::exists(dir_.path() / "data"));
}

TEST(RunDetection, TestHostAndScriptedRun) {
    using Env = std::map<std::string, std::string>;
    EXPECT_FALSE(kestrin::TestHost::isActive());
    EXPECT_FALSE(kestrin::TestHost::noSystemPrompts());
    // The variable counts by being present, even with an empty value. The third argument is a
    // precondition: when it is false, neither the variable nor the second argument gives true.
    EXPECT_TRUE(kestrin::TestHost::detect({{"XCTestConfigurationFilePath", ""}}, false, true));
    EXPECT_TRUE(kestrin::TestHost::detect({}, true, true));
    EXPECT_FALSE(kestrin::TestHost::detect({{"XCTestConfigurationFilePath", "x"}}, true, false));
    EXPECT_FALSE(kestrin::TestHost::detect({}, false, true));

    const struct {
        const char* name;
        Env environment;
        std::vector<std::string> arguments;
        bool forced;
        bool expect;
    } cases[] = {
        {"forced", {}, {}, true, true},
        {"desktop variable", {{"KESTRIN_TEST_DESKTOP", "1"}}, {}, false, true},
        {"screen variable", {{"KESTRIN_NEEDS_SCREEN", "1"}}, {}, false, true},
        {"state folder argument", {}, {"app", "--state-dir"}, false, true},
        {"true is not 1", {{"KESTRIN_TEST_DESKTOP", "true"}}, {"app"}, false, false},
        {"nothing", {}, {"app"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One signal is enough. A bare --state-dir counts here, although StoreFolders needs a
        // value after it.
        EXPECT_EQ(kestrin::ScriptedRun::detect(c.environment, c.arguments, c.forced), c.expect);
    }
}

}  // namespace
