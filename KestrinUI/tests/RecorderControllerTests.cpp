/*
 * Drives shortcut recorders with key events and checks what they report, what they refuse and when
 * the hot keys return. Starting a recorder puts a hold on the HotKeys registry, which drops its
 * grabs, and makes that recorder the one to take key presses. A finished shortcut, another
 * recorder starting, or destruction ends both. The result arrives in the `change` signal as a
 * shortcut, or as null when it was cleared.
 */
#include "KestrinUI/Shortcuts/RecorderController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWindow>
#include <memory>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtText.h"
#include "KestrinUI/Shortcuts/HotKeys.h"
#include "KestrinUI/Shortcuts/KeyCodeMap.h"
#include "KestrinUI/tests/FakeHotKeyBackend.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::Shortcut;
using kestrin::ui::HotKeys;
using kestrin::ui::RecorderController;
using kestrin::ui::test::FakeHotKeyBackend;
using kestrin::ui::test::FakeHotKeyLog;
using Mods = Shortcut::Modifiers;
namespace KeyCodeMap = kestrin::ui::KeyCodeMap;

// Mac virtual key codes, the numbering a Shortcut stores; press() turns them into X key codes. A
// is 0, so zero is a real key and cannot stand for "no key".
constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t keyF5 = 96;
constexpr std::uint16_t keyEscape = 53;
constexpr std::uint16_t keyDelete = 51;
constexpr std::uint16_t keyControl = 59;

// Two recorders over a registry with two hot keys, a window to send key presses to, and the
// presses the way X11 delivers them: the X key code as the native scan code.
struct Recorders {
    // The order matters on destruction: the recorders go first, then the registry they point to,
    // and last the log its backend writes to.
    FakeHotKeyLog log;
    HotKeys hotKeys{std::make_unique<FakeHotKeyBackend>(log)};
    QWindow window;
    RecorderController first;
    RecorderController second;
    int beeps = 0;

    Recorders() {
        hotKeys.bind(
            {{"alpha", Shortcut{40, {Mods::control, Mods::option}}}, {"beta", Shortcut{11, Mods::command}}},
            [](const std::string&) {});
        for (auto* recorder : {&first, &second}) {
            recorder->setHotKeys(&hotKeys);
            recorder->setBeep([this] { ++beeps; });
        }
    }

    // True when the press was taken before it reached the window.
    bool press(std::uint16_t macKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::Key key = Qt::Key_A) {
        // 0xffff stands for a key without a code. It is sent with scan code 0, which belongs to no
        // X key, so the recorder has nothing to store.
        const quint32 scanCode = macKey == 0xffff ? 0 : *KeyCodeMap::xKeyCode(macKey);
        // Qt sends ShortcutOverride ahead of the key press, so that a key can be claimed before it
        // triggers a shortcut. Both events start out ignored; one that comes back accepted was
        // claimed on the way.
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, scanCode, 0, 0);
        override.ignore();
        QCoreApplication::sendEvent(&window, &override);
        QKeyEvent event(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
        event.ignore();
        const bool consumed = QCoreApplication::sendEvent(&window, &event);
        // Both have to be taken: the override to keep other shortcuts from firing, the press to
        // keep it from the window.
        return consumed && override.isAccepted();
    }
};

using kestrin::ui::qtText;

TEST(RecorderController, ABareKeyNeedsAModifierUntilControlOrSuperIsHeld) {
    for (const auto modifier : {Qt::ControlModifier, Qt::MetaModifier}) {
        SCOPED_TRACE(modifier == Qt::ControlModifier ? "Control" : "Super");
        Recorders r;
        QSignalSpy changes(&r.first, &RecorderController::change);
        r.first.startRecording();
        EXPECT_TRUE(r.press(keyA));
        EXPECT_EQ(r.beeps, 1);
        EXPECT_TRUE(r.first.refused());
        EXPECT_TRUE(r.first.recording());
        EXPECT_EQ(r.first.labelText({}, true, r.first.refused()),
                  qtText(kestrin::Copy::Shortcuts::needsModifier()));
        // The refusal changes the label only; the accessible value still says that it is
        // recording.
        EXPECT_EQ(r.first.accessibleValue({}, true), qtText(kestrin::Copy::Shortcuts::recording()));
        // The modifier key alone keeps it waiting.
        EXPECT_TRUE(r.press(keyControl, modifier, Qt::Key_Control));
        EXPECT_TRUE(r.first.recording());
        EXPECT_TRUE(changes.isEmpty());

        EXPECT_TRUE(r.press(keyA, modifier));
        ASSERT_EQ(changes.size(), 1);
        // Qt's Control is stored as control, and Meta, the Super key, as command.
        const Mods expected = modifier == Qt::ControlModifier ? Mods::control : Mods::command;
        EXPECT_EQ(RecorderController::shortcutOf(changes.at(0).at(0)), (Shortcut{keyA, expected}));
        EXPECT_FALSE(r.first.recording());
        // Once stopped, presses reach the window again.
        EXPECT_FALSE(r.press(keyA));
    }
}

TEST(RecorderController, WhatEachKeyComesTo) {
    // The outer optional is empty here. The row for Delete passes an empty optional<Shortcut>
    // instead, which fills the outer one and so expects a change to no shortcut.
    const std::optional<std::optional<Shortcut>> noChange;
    // A function key may stand alone, while Shift counts as a modifier only when any key is
    // allowed. Bare Escape stops without a change and bare Delete clears, but with a modifier both
    // are treated like other keys: Option-Delete is stored and Shift-Escape is refused.
    const struct {
        const char* name;
        std::uint16_t key;
        Qt::KeyboardModifiers modifiers;
        bool allowAny;
        std::optional<std::optional<Shortcut>> change;  // none: no change; a null shortcut: cleared
        bool stillRecording;
        bool beeps;
    } cases[] = {
        {"F5 alone", keyF5, Qt::NoModifier, false, Shortcut{keyF5, {}}, false, false},
        {"A alone, any key allowed", keyA, Qt::NoModifier, true, Shortcut{keyA, {}}, false, false},
        {"Shift-A", keyA, Qt::ShiftModifier, false, noChange, true, true},
        {"Shift-A, any key allowed", keyA, Qt::ShiftModifier, true, Shortcut{keyA, Mods::shift}, false,
         false},
        {"Escape", keyEscape, Qt::NoModifier, false, noChange, false, false},
        {"Shift-Escape", keyEscape, Qt::ShiftModifier, false, noChange, true, true},
        {"Shift-Escape, any key allowed", keyEscape, Qt::ShiftModifier, true,
         Shortcut{keyEscape, Mods::shift}, false, false},
        {"Delete", keyDelete, Qt::NoModifier, false, std::optional<Shortcut>{}, false, false},
        {"Option-Delete", keyDelete, Qt::AltModifier, false, Shortcut{keyDelete, Mods::option}, false, false},
        {"a key with no stored code", 0xffff, Qt::ControlModifier, false, noChange, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorders r;
        r.first.setAllowAny(c.allowAny);
        QSignalSpy changes(&r.first, &RecorderController::change);
        r.first.startRecording();
        // The press is taken in each row, even when it is refused or changes nothing.
        EXPECT_TRUE(r.press(c.key, c.modifiers));
        EXPECT_EQ(r.first.recording(), c.stillRecording);
        EXPECT_EQ(r.beeps, c.beeps ? 1 : 0);
        if (c.change) {
            ASSERT_EQ(changes.size(), 1);
            EXPECT_EQ(RecorderController::shortcutOf(changes.at(0).at(0)), *c.change);
            // shortcutOf gives nullopt for a malformed value as well as for null, so null is
            // checked by itself.
            EXPECT_EQ(changes.at(0).at(0).isNull(), !c.change->has_value());
        } else {
            EXPECT_TRUE(changes.isEmpty());
        }
    }
}

TEST(RecorderController, OneFieldRecordsAtATimeAndHotKeysComeBackAfterTheLast) {
    Recorders r;
    ASSERT_EQ(r.hotKeys.registeredCount(), 2);
    // The two bindings are kept but no longer grabbed, so pressing one of them can be recorded
    // instead of setting it off.
    r.first.startRecording();
    EXPECT_TRUE(r.hotKeys.isHeld());
    EXPECT_EQ(r.hotKeys.registeredCount(), 0);

    // Counted from here, since the binding and the first hold have already added to the log.
    const int grabs = r.log.grabs;
    const int ungrabs = r.log.ungrabs;
    r.second.startRecording();
    EXPECT_FALSE(r.first.recording());
    EXPECT_TRUE(r.second.recording());
    // One pass on the first's release (two grabs), one on the second's hold (two ungrabs).
    EXPECT_EQ(r.log.grabs - grabs, 2);
    EXPECT_EQ(r.log.ungrabs - ungrabs, 2);
    EXPECT_EQ(r.hotKeys.registeredCount(), 0);

    // The key goes to the second only.
    QSignalSpy firstChanges(&r.first, &RecorderController::change);
    QSignalSpy secondChanges(&r.second, &RecorderController::change);
    r.press(keyA, Qt::ControlModifier);
    EXPECT_TRUE(firstChanges.isEmpty());
    EXPECT_EQ(secondChanges.size(), 1);
    // The finished shortcut ended the last hold, so both hot keys are grabbed again.
    EXPECT_FALSE(r.hotKeys.isHeld());
    EXPECT_EQ(r.hotKeys.registeredCount(), 2);
}

TEST(RecorderController, ADestroyedRecorderReleasesItsHoldAndSlot) {
    Recorders r;
    auto doomed = std::make_unique<RecorderController>();
    doomed->setHotKeys(&r.hotKeys);
    doomed->startRecording();
    EXPECT_TRUE(r.hotKeys.isHeld());
    // Destroyed in the middle of recording, with no stopRecording before it.
    doomed.reset();
    EXPECT_FALSE(r.hotKeys.isHeld());
    // The press reaches the window, so no recorder is taking keys any more.
    EXPECT_FALSE(r.press(keyA, Qt::ControlModifier));
    // The slot no longer points at the destroyed recorder.
    r.first.startRecording();
    EXPECT_TRUE(r.first.recording());
    r.first.stopRecording();
}

TEST(RecorderController, LabelTexts) {
    Recorders r;
    // Key code 40 is K on a US keyboard. The label puts Shift before Command, although they are
    // given here the other way round.
    const QVariant set = RecorderController::valueOf(Shortcut{40, {Mods::command, Mods::shift}});
    EXPECT_EQ(r.first.labelText({}, false, false), qtText(kestrin::Copy::Shortcuts::notSet()));
    // Without X11 the US labels apply.
    EXPECT_EQ(r.first.labelText(set, false, false), QStringLiteral("⇧⌘K"));
    // A refusal shows only while the recording texts do.
    EXPECT_EQ(r.first.labelText(set, false, true), QStringLiteral("⇧⌘K"));
    EXPECT_EQ(r.first.labelText(set, true, false), qtText(kestrin::Copy::Shortcuts::recording()));
    EXPECT_EQ(r.first.accessibleValue(set, false), QStringLiteral("⇧⌘K"));
    // 70000 is beyond the 65535 that a 16-bit key code can hold. It is turned down and not cut to
    // 70000 - 65536 = 4464, which would be a different code.
    EXPECT_EQ(RecorderController::shortcutOf(QVariantMap{{"keyCode", 70000}}), std::nullopt);
    EXPECT_EQ(RecorderController::shortcutOf(QVariant()), std::nullopt);
}

}  // namespace
