/*
 * Drives the hot-key registry from outside: a second xcb connection injects key events, the X
 * server delivers them to Qt's connection, and each test waits in Qt's event loop for the outcome.
 * Handlers append the name of the fired binding to the fixture's `pressed`, so the tests can check
 * both which binding fired and how often. The second connection can also grab a combination
 * itself, which either makes the registry meet a refusal or proves that the registry has let go.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "KestrinUI/Shortcuts/HotKeys.h"
#include "KestrinUI/Shortcuts/KeyCodeMap.h"
#include "KestrinUI/Shortcuts/KeyboardLayout.h"
#include "KestrinUI/Shortcuts/RecorderController.h"

// Hot keys on a real X server (Xvfb): the registry over the live backend on Qt's connection, key
// presses injected through XTest from a second connection, which also plays the other client.
namespace {

using kestrin::Shortcut;
using kestrin::ui::HotKeyBackend;
using kestrin::ui::HotKeys;
using Mods = Shortcut::Modifiers;
namespace KeyCodeMap = kestrin::ui::KeyCodeMap;

// X key codes of the evdev keyboard Xvfb starts with.
constexpr std::uint8_t controlL = 37;
constexpr std::uint8_t altL = 64;
constexpr std::uint8_t numLock = 77;

// These are `Shortcut` key codes, not X ones: 40 is the key shown as K. `KeyCodeMap::xKeyCode`
// translates them before anything is injected or grabbed.
const Shortcut controlOptionK{40, {Mods::control, Mods::option}};
const Shortcut controlOptionJ{38, {Mods::control, Mods::option}};

struct OtherClient {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // Reads `connection`, so it must stay declared after it: members are initialised in
    // declaration order.
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    ~OtherClient() { xcb_disconnect(connection); }

    // Only queues the request; it may sit in xcb's buffer until `sync` sends it.
    void key(std::uint8_t keycode, bool down) {
        xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
    }
    // A round trip. The server handles one connection's requests in order, so once this reply is
    // in, the key events queued before it have been processed.
    void sync() {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    // Presses in the given order and releases in reverse: {37, 64, k} goes down as 37, 64, k and
    // up as k, 64, 37, so the modifiers are down for as long as k is.
    void chord(const std::vector<std::uint8_t>& keys) {
        for (const auto k : keys) key(k, true);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) key(*k, false);
        sync();
    }
    // Num Lock is conventionally Mod2, and the pointer query reports the locked modifiers too. No
    // reply counts as off.
    bool numLockOn() {
        auto* reply = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
        const bool on = reply && (reply->mask & XCB_MOD_MASK_2);
        std::free(reply);
        return on;
    }
    // True when the server accepts the grab. It refuses one that another client already holds for
    // the same key and modifiers. The shortcut must have an X key code, as the optional is
    // dereferenced unchecked. The grab lasts until the connection closes.
    bool grab(const Shortcut& shortcut) {
        const auto cookie = xcb_grab_key_checked(connection, 0, root, KeyCodeMap::xMask(shortcut.modifiers),
                                                 *KeyCodeMap::xKeyCode(shortcut.keyCode), XCB_GRAB_MODE_ASYNC,
                                                 XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        std::free(error);
        return error == nullptr;
    }
};

// Each test gets a fresh fixture, so `pressed` starts empty and grabs made by `other` end with its
// connection.
class X11HotKeys : public testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
        ASSERT_FALSE(xcb_connection_has_error(other.connection));
    }

    OtherClient other;
    std::vector<std::string> pressed;
};

TEST_F(X11HotKeys, AGrabbedCombinationFiresAlsoWithNumLockOn) {
    HotKeys hotKeys(HotKeyBackend::live());
    ASSERT_TRUE(
        hotKeys
            .bind({{"launch", controlOptionK}}, [this](const std::string& name) { pressed.push_back(name); })
            .empty());
    const std::uint8_t k = *KeyCodeMap::xKeyCode(controlOptionK.keyCode);

    other.chord({controlL, altL, k});
    // Generous: the event crosses the X server and Qt's event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 1; }, 10000));

    // Num Lock adds Mod2 to the modifier state, and X matches a grab's modifiers exactly, so the
    // next chord fires only if that state is grabbed as well.
    other.chord({numLock});
    // Without this check a lock that failed to switch on would let the second chord merely repeat
    // the first.
    ASSERT_TRUE(other.numLockOn());
    other.chord({controlL, altL, k});
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 2; }, 10000));
    // The lock belongs to the server, not to this connection, so it would carry over into later
    // tests.
    other.chord({numLock});
    EXPECT_FALSE(other.numLockOn());

    // Held: the grab is gone, so the other client may take the combination.
    hotKeys.hold("recording", true);
    EXPECT_TRUE(other.grab(controlOptionK));
    EXPECT_EQ(pressed, (std::vector<std::string>{"launch", "launch"}));
}

TEST_F(X11HotKeys, ACombinationAnotherClientHoldsIsRefused) {
    // The other client has to grab first: whoever comes second is the one refused.
    ASSERT_TRUE(other.grab(controlOptionJ));
    HotKeys hotKeys(HotKeyBackend::live());
    std::set<std::string> reported;
    hotKeys.onRefused = [&reported](const std::set<std::string>& names) { reported = names; };
    const auto refused = hotKeys.bind({{"jump", controlOptionJ}, {"launch", controlOptionK}},
                                      [this](const std::string& name) { pressed.push_back(name); });
    // One refusal does not undo the rest: "jump" is both returned and reported, while "launch"
    // stays registered and fires below.
    EXPECT_EQ(refused, std::set<std::string>{"jump"});
    EXPECT_EQ(reported, refused);
    EXPECT_EQ(hotKeys.registeredCount(), 1);

    other.chord({controlL, altL, *KeyCodeMap::xKeyCode(controlOptionK.keyCode)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pressed.empty(); }, 10000));
    EXPECT_EQ(pressed, std::vector<std::string>{"launch"});
    hotKeys.bind({}, {});
}

TEST_F(X11HotKeys, KeysAreNamedByTheServersLayout) {
    namespace KeyboardLayout = kestrin::ui::KeyboardLayout;
    // Xvfb's keyboard is the US layout.
    EXPECT_EQ(KeyboardLayout::character(std::uint16_t{0}), "a");
    EXPECT_EQ(KeyboardLayout::character(std::int32_t{41}), ";");
    EXPECT_EQ(KeyboardLayout::character(std::uint16_t{49}), std::nullopt);  // Space
    EXPECT_EQ(KeyboardLayout::character(std::int32_t{-1}), std::nullopt);
    EXPECT_EQ(KeyboardLayout::displayText(Shortcut{40, Mods::command}), "⌘K");
}

TEST_F(X11HotKeys, TheFieldRecordsRealKeyPressesWhileTheHotKeysAreHeld) {
    // The recording field holds the shared registry, so a local `HotKeys` would not show the
    // effect.
    auto& hotKeys = HotKeys::shared();
    hotKeys.bind({{"launch", controlOptionK}}, [this](const std::string& name) { pressed.push_back(name); });
    ASSERT_EQ(hotKeys.registeredCount(), 1);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport KestrinUI\n"
        "Window { width: 200; height: 60; visible: true\n"
        "  property var changes: []\n"
        "  ShortcutField { objectName: 'field'; x: 20; y: 20; onChange: v => changes.push(v) } }",
        QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->requestActivate();
    // Injected keys go to the window with the input focus, so the chord must wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* field = window->findChild<QQuickItem*>(QStringLiteral("field"));
    // The field sits at (20, 20), so this lands 64 across and 13 down inside it.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(84, 33));
    ASSERT_TRUE(field->property("recording").toBool());
    EXPECT_TRUE(hotKeys.isHeld());

    // The hot key's own combination reaches the field, not the handler.
    other.chord({controlL, altL, *KeyCodeMap::xKeyCode(controlOptionK.keyCode)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !field->property("recording").toBool(); }, 10000));
    const auto changes = window->property("changes").toList();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(kestrin::ui::RecorderController::shortcutOf(changes.at(0)), controlOptionK);
    EXPECT_TRUE(pressed.empty());

    // Recording over, the hot key is back.
    EXPECT_FALSE(hotKeys.isHeld());
    other.chord({controlL, altL, *KeyCodeMap::xKeyCode(controlOptionK.keyCode)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pressed.empty(); }, 10000));
    // The shared registry outlives this fixture, whose `pressed` the handler writes to, so the
    // binding must not outlast the test.
    hotKeys.bind({}, {});
}

}  // namespace
