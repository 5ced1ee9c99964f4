/*
 * Tests how an app context is put together from a bundle id, an accent, an owner config,
 * command-line arguments and the environment. The main question is where the defaults end up: in
 * the state folder of a scripted run, or under XDG_CONFIG_HOME when there is none or it cannot be
 * used. The tests that look at folders work in temporary ones, which are set up before the context
 * is made. The last test follows which context counts as the current one.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include "KestrinUI/Core/AppContext.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using kestrin::ui::AppContext;
using platform::PropertyList;

kestrin::OwnerConfig configNamed(const std::string& name) {
    PropertyList::Dictionary info;
    info["CFBundleDisplayName"] = PropertyList{name};
    info["KSBoxName"] = PropertyList{std::string("Quellmark Box")};
    return kestrin::OwnerConfig(info);
}

TEST(AppContext, BuildsItsPartsFromTheArguments) {
    support::TempDir home;
    // The variables must be set before the context is made, because the defaults folder is worked
    // out from XDG_CONFIG_HOME.
    support::ScopedEnv env({{"XDG_CONFIG_HOME", (home.path() / "config").string()},
                            {"XDG_DATA_HOME", (home.path() / "data").string()}});
    const auto context = AppContext::make("com.example.app", kestrin::AccentPair::velvik(),
                                          configNamed("Velvik"), {"app"}, false);
    EXPECT_EQ(context->bundleId(), "com.example.app");
    EXPECT_EQ(context->product().name, "Velvik");
    EXPECT_EQ(context->product().boxName, "Quellmark Box");
    EXPECT_EQ(context->accent().name(), "velvik");
    EXPECT_FALSE(context->folders().defaultsSuite);
    EXPECT_EQ(context->defaults().folder(), home.path() / "config" / "porvalis-defaults");
}

TEST(AppContext, AScriptedRunKeepsEverythingInItsStateFolder) {
    support::TempDir state;
    const auto context = AppContext::make("com.example.app", kestrin::AccentPair::orvey(), configNamed("A"),
                                          {"app", "--state-dir", state.path().string()}, true);
    // The app's own folder is named after the bundle id and sits beside the shared defaults
    // folder, which holds one JSON file for each id.
    EXPECT_EQ(context->folders().app, state.path() / "com.example.app");
    EXPECT_EQ(context->defaults().folder(), state.path() / "defaults");
    // The file is looked for straight after this call, so set() must have written it by the time
    // it returns.
    context->defaults().set("com.example.app", "seen", true);
    EXPECT_TRUE(std::filesystem::exists(state.path() / "defaults" / "com.example.app.json"));
}

TEST(AppContext, AnUnusableSuiteFallsBackToTheStandardDefaults) {
    support::TempDir home;
    support::ScopedEnv env({{"XDG_CONFIG_HOME", (home.path() / "config").string()}});
    // A plain file stands where the state folder should be, so no folder can be made beneath it,
    // whatever the user's rights. The temporary stream closes at the end of its statement, so the
    // file is complete before make() runs.
    const auto blocker = home.path() / "file";
    std::ofstream(blocker) << "not a folder";
    const auto context = AppContext::make("com.example.app", kestrin::AccentPair::orvey(), configNamed("A"),
                                          {"app", "--state-dir", blocker.string()}, true);
    EXPECT_EQ(context->defaults().folder(), home.path() / "config" / "porvalis-defaults");
}

TEST(AppContext, VersionAndBuildFallBackWhenAbsentOrNotText) {
    // A number is not turned into text: version 2 gives "1.0", not "2". A missing build gives an
    // empty string, and placeholder text passes through unchanged.
    const struct {
        const char* name;
        PropertyList::Dictionary info;
        std::string version;
        std::string build;
    } cases[] = {
        {"absent", {}, "1.0", ""},
        {"not text",
         {{"CFBundleShortVersionString", PropertyList{std::int64_t{2}}},
          {"CFBundleVersion", PropertyList{std::int64_t{7}}}},
         "1.0",
         ""},
        {"text, even a placeholder",
         {{"CFBundleShortVersionString", PropertyList{std::string("PLACEHOLDER")}},
          {"CFBundleVersion", PropertyList{std::string("42")}}},
         "PLACEHOLDER",
         "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppContext::versionOf(PropertyList{c.info}), c.version);
        EXPECT_EQ(AppContext::buildOf(PropertyList{c.info}), c.build);
    }
}

TEST(AppContext, CurrentIsTheLatestWhileItLives) {
    auto first =
        AppContext::make("com.example.one", kestrin::AccentPair::orvey(), configNamed("One"), {}, false);
    EXPECT_EQ(AppContext::current(), first);
    auto second =
        AppContext::make("com.example.two", kestrin::AccentPair::orvey(), configNamed("Two"), {}, false);
    EXPECT_EQ(AppContext::current(), second);
    // current() does not keep a context alive, so this ends the second one. It does not go back to
    // the first either, though that is still held here.
    second.reset();
    EXPECT_EQ(AppContext::current(), nullptr);
    first.reset();
    EXPECT_EQ(AppContext::current(), nullptr);
}

}  // namespace
