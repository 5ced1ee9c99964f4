/*
 * Checks how HotKeys turns named shortcuts into registrations with a backend and brings presses
 * back to the handler by name. A fake backend shares a log with the tests, which read the grabbed
 * combinations and the counts from it, mark combinations as taken and inject presses. Each bind()
 * replaces the earlier table; holds suspend the registrations by reason, and the release of the
 * last reason registers the stored table again. Refusals are returned from bind() and also
 * reported through onRefused, which is how those found at a release become known.
 */
#include "KestrinUI/Shortcuts/HotKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrinUI/Shortcuts/KeyCodeMap.h"
#include "KestrinUI/tests/FakeHotKeyBackend.h"

namespace {

using kestrin::Shortcut;
using kestrin::ui::HotKeys;
using kestrin::ui::test::FakeHotKeyBackend;
using kestrin::ui::test::FakeHotKeyLog;
namespace KeyCodeMap = kestrin::ui::KeyCodeMap;

using Mods = Shortcut::Modifiers;
// ⌃⌥K and ⌘⇧B: K is key 40, B key 11.
const Shortcut alphaKeys{40, {Mods::control, Mods::option}};
const Shortcut betaKeys{11, {Mods::command, Mods::shift}};

// Ties a HotKeys to its fake backend and records what it reports. The log is declared before
// `hotKeys` because the backend refers to it and must not outlive it.
struct Registry {
    FakeHotKeyLog log;
    HotKeys hotKeys{std::make_unique<FakeHotKeyBackend>(log)};
    std::vector<std::string> pressed;
    std::vector<std::set<std::string>> refusals;

    Registry() {
        hotKeys.onRefused = [this](const std::set<std::string>& names) { refusals.push_back(names); };
    }
    // Gives the bindings out of name order and returns the names that were refused.
    std::set<std::string> bindBoth() {
        return hotKeys.bind({{"beta", betaKeys}, {"alpha", alphaKeys}},
                            [this](const std::string& name) { pressed.push_back(name); });
    }
    // Injects a press as the platform would report it, in X key codes and masks. The key must have
    // an X code, since the optional is dereferenced unchecked; Fn, for one, cannot be pressed this
    // way.
    void press(const Shortcut& shortcut, std::uint16_t locks = 0) {
        log.press(*KeyCodeMap::xKeyCode(shortcut.keyCode), KeyCodeMap::xMask(shortcut.modifiers) | locks);
    }
    static FakeHotKeyLog::Combination combination(const Shortcut& shortcut) {
        return {*KeyCodeMap::xKeyCode(shortcut.keyCode), KeyCodeMap::xMask(shortcut.modifiers)};
    }
};

TEST(HotKeys, BindingsRegisterInNameOrderAndPressesReachTheHandlerByName) {
    Registry registry;
    EXPECT_TRUE(registry.bindBoth().empty());
    EXPECT_EQ(registry.hotKeys.registeredCount(), 2);
    EXPECT_EQ(registry.log.grabbed,
              (std::set{Registry::combination(alphaKeys), Registry::combination(betaKeys)}));

    registry.press(betaKeys);
    registry.press(alphaKeys);
    // A combination nobody bound, and a bound one with an extra modifier, do nothing.
    registry.press(Shortcut{40, {Mods::control}});
    // The modifiers must match exactly: Option on top of Command and Shift makes another
    // combination, not a looser match for beta.
    registry.press(Shortcut{11, {Mods::command, Mods::shift, Mods::option}});
    EXPECT_EQ(registry.pressed, (std::vector<std::string>{"beta", "alpha"}));
    EXPECT_TRUE(registry.refusals.empty());
}

TEST(HotKeys, ARefusedBindingIsReportedOnceAndTheOthersKeepTheirIds) {
    Registry registry;
    // Marks the combination as held elsewhere, so the backend refuses it.
    registry.log.taken.insert(Registry::combination(alphaKeys));
    EXPECT_EQ(registry.bindBoth(), std::set<std::string>{"alpha"});
    EXPECT_EQ(registry.refusals, (std::vector<std::set<std::string>>{{"alpha"}}));
    EXPECT_EQ(registry.hotKeys.registeredCount(), 1);
    registry.press(betaKeys);
    EXPECT_EQ(registry.pressed, std::vector<std::string>{"beta"});

    // A key with no position on this platform (Fn, 63), and a second binding of a combination
    // already registered, cannot be registered either.
    registry.log.taken.clear();
    registry.refusals.clear();
    // "a" and "b" want the same combination: "a" comes first and gets it, so "b" is refused along
    // with "fn". The two refusals arrive as one report, not two.
    const auto refused =
        registry.hotKeys.bind({{"a", alphaKeys}, {"b", alphaKeys}, {"fn", Shortcut{63, {Mods::command}}}},
                              [](const std::string&) {});
    EXPECT_EQ(refused, (std::set<std::string>{"b", "fn"}));
    EXPECT_EQ(registry.refusals, (std::vector<std::set<std::string>>{{"b", "fn"}}));
    // Beta from the first table is no longer grabbed, as the new table replaced the old one.
    EXPECT_EQ(registry.log.grabbed, std::set{Registry::combination(alphaKeys)});
}

TEST(HotKeys, AnEmptyTableInstallsTheDispatchOnce) {
    Registry registry;
    // Even a table without bindings installs the dispatch, and the later bindBoth() finds it in
    // place.
    EXPECT_TRUE(registry.hotKeys.bind({}, [](const std::string&) {}).empty());
    EXPECT_EQ(registry.log.installs, 1);
    EXPECT_EQ(registry.hotKeys.registeredCount(), 0);
    registry.bindBoth();
    EXPECT_EQ(registry.log.installs, 1);
}

TEST(HotKeys, HoldsSuspendEveryHotKeyUntilTheLastReasonIsReleased) {
    Registry registry;
    // Beta stays taken throughout, so each registration pass refuses it again; this makes the
    // passes countable through `refusals`.
    registry.log.taken.insert(Registry::combination(betaKeys));
    registry.bindBoth();
    ASSERT_EQ(registry.refusals.size(), 1u);

    registry.hotKeys.hold("recording", true);
    EXPECT_TRUE(registry.hotKeys.isHeld());
    EXPECT_EQ(registry.hotKeys.registeredCount(), 0);
    EXPECT_TRUE(registry.log.grabbed.empty());
    // A press that was in flight when the hold began finds no binding.
    registry.press(alphaKeys);
    EXPECT_TRUE(registry.pressed.empty());

    // Reasons are kept as a set: "recording" is held twice but needs one release. "menu" still
    // holds after that, so nothing is grabbed again.
    const int grabs = registry.log.grabs;
    registry.hotKeys.hold("recording", true);
    registry.hotKeys.hold("menu", true);
    registry.hotKeys.hold("recording", false);
    EXPECT_TRUE(registry.hotKeys.isHeld());
    EXPECT_EQ(registry.log.grabs, grabs);

    // Bound while held: stored, nothing registered, nothing refused.
    int calls = 0;
    // Beta's combination is still taken, yet the result is empty, because no registration is tried
    // while held.
    EXPECT_TRUE(
        registry.hotKeys
            .bind({{"beta", betaKeys}, {"alpha", alphaKeys}}, [&calls](const std::string&) { ++calls; })
            .empty());
    EXPECT_EQ(registry.hotKeys.registeredCount(), 0);
    EXPECT_EQ(registry.refusals.size(), 1u);

    // The last reason goes and the stored table is registered: alpha succeeds, and beta is refused
    // a second time, now reported only through onRefused.
    registry.hotKeys.hold("menu", false);
    EXPECT_FALSE(registry.hotKeys.isHeld());
    EXPECT_EQ(registry.hotKeys.registeredCount(), 1);
    EXPECT_EQ(registry.refusals, (std::vector<std::set<std::string>>{{"beta"}, {"beta"}}));
    // The press reaches the handler given during the hold, which counts in `calls`, and not the
    // one from bindBoth().
    registry.press(alphaKeys);
    EXPECT_EQ(calls, 1);
}

TEST(HotKeys, ReleasingAReasonNotHeldRunsNoPass) {
    Registry registry;
    registry.bindBoth();
    // Counted after the binding, so any change in either number could come only from the release
    // below.
    const int grabs = registry.log.grabs;
    const int ungrabs = registry.log.ungrabs;
    registry.hotKeys.hold("never held", false);
    EXPECT_EQ(registry.log.grabs, grabs);
    EXPECT_EQ(registry.log.ungrabs, ungrabs);
    EXPECT_EQ(registry.hotKeys.registeredCount(), 2);
}

TEST(HotKeys, AHandlerThatBindsAgainWhilePressedIsSafe) {
    Registry registry;
    // The inner bind() replaces the table and the handler while that handler is still running, so
    // HotKeys has to keep the running one alive until it returns. The name is recorded before the
    // table it belongs to is replaced.
    registry.hotKeys.bind({{"alpha", alphaKeys}}, [&registry](const std::string& name) {
        registry.pressed.push_back(name);
        registry.hotKeys.bind({{"beta", betaKeys}}, [](const std::string&) {});
    });
    registry.press(alphaKeys);
    EXPECT_EQ(registry.pressed, std::vector<std::string>{"alpha"});
    EXPECT_EQ(registry.log.grabbed, std::set{Registry::combination(betaKeys)});
}

TEST(HotKeys, IsEnabled) {
    const std::vector<std::string> vetoing{"/Applications/Porvalis.app/Contents/MacOS/Porvalis",
                                           "--no-hotkeys"};
    const std::vector<std::string> plain{"/Applications/Porvalis.app/Contents/MacOS/Porvalis"};
    // Hot keys are off only where the check applies and either the switch is given or `vetoed` is
    // set. Where it does not apply, both are ignored: "vetoed, not applying" expects true.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool applies;
        bool vetoed;
        bool expect;
    } cases[] = {
        {"switch given", vetoing, true, false, false},
        {"switch given, not applying", vetoing, false, false, true},
        {"no switch", plain, true, false, true},
        {"vetoed", plain, true, true, false},
        {"vetoed, not applying", plain, false, true, true},
        {"both flags, switch given", vetoing, true, true, false},
        {"the switch only as an exact element", {"--no-hotkeys=1"}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HotKeys::isEnabled(c.arguments, c.applies, c.vetoed), c.expect);
    }
}

}  // namespace
