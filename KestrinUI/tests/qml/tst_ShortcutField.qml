import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "ShortcutField"
    when: windowShown
    // A test case is hidden by default; input reaches only what is shown.
    visible: true
    width: 400
    height: 120

    Component {
        id: fieldComponent
        ShortcutField {
            property var changes: []
            property int recordingFlips: 0
            title: "Launcher"
            onChange: value => changes.push(value)
            onRecordingChanged: recordingFlips++
        }
    }

    function field(properties) {
        const made = createTemporaryObject(fieldComponent, testCase, properties)
        made.Environment.offscreen = true
        return made
    }

    function part(item, name) {
        return findChild(item, name)
    }

    function test_aClickOnTheFieldWhileRecordingStopsItOnce() {
        const f = field({x: 10, y: 10})
        mouseClick(f)
        verify(f.recording)
        compare(part(f, "label").text, Copy.text("shortcut.recording"))
        mouseClick(f)
        verify(!f.recording)
        compare(f.recordingFlips, 2)
        compare(f.changes.length, 0)
    }

    function test_aClickOnAnotherFieldMovesTheRecording() {
        const first = field({x: 10, y: 10})
        const second = field({x: 200, y: 10})
        mouseClick(first)
        verify(first.recording)
        mouseClick(second)
        verify(!first.recording)
        verify(second.recording)
        // A click on the window elsewhere stops it, and reaches nothing else.
        mouseClick(testCase, 380, 100)
        verify(!second.recording)
        compare(first.recordingFlips, 2)
        compare(second.recordingFlips, 2)
    }

    function test_bordersAndLabelColours() {
        const f = field({shortcut: {keyCode: 40, modifiers: 12}})
        const capsule = part(f, "capsule")
        const label = part(f, "label")
        compare(capsule.border.width, 1)
        compare(capsule.border.color, Surface.fillEdge)
        // Text keeps its colour in eight bits a channel, so its colours compare by name.
        compare(String(label.color), String(Ink.primary))
        compare(label.text, "⇧⌘K")
        fuzzyCompare(label.font.letterSpacing, 1.2, 0.05)

        f.clashes = true
        compare(capsule.border.width, 1.5)
        compare(capsule.border.color, Qt.alpha(Ink.danger, 0.7))
        compare(String(label.color), String(Ink.danger))

        mouseClick(f)
        verify(f.recording)
        compare(capsule.border.width, 1.5)
        compare(capsule.border.color, Qt.alpha(f.Environment.accentTop, 0.9))
        compare(capsule.color, Qt.alpha(f.Environment.accentTop, 0.16))
        compare(String(label.color), String(f.Environment.accentInk))
        mouseClick(f)
        verify(!f.recording)
    }

    function test_unsetAndShowingTheRecordingTexts() {
        const f = field({})
        const label = part(f, "label")
        compare(label.text, Copy.text("shortcut.notSet"))
        compare(String(label.color), String(Ink.tertiary))
        f.Environment.showsShortcutRecording = true
        compare(label.text, Copy.text("shortcut.recording"))
        verify(!f.recording)
        compare(part(f, "capsule").color, Surface.fill)
    }

    function test_theClearButtonOnlyOnHoverOverASetIdleField() {
        const f = field({x: 10, y: 10, shortcut: {keyCode: 40, modifiers: 8}})
        const clear = part(f, "clear")
        mouseMove(testCase, 380, 100)
        compare(clear.opacity, 0)
        // Hover reaches items with the next frame.
        mouseMove(f)
        tryCompare(clear, "opacity", 1)

        const unset = field({x: 200, y: 10})
        mouseMove(unset)
        tryCompare(unset, "hovered", true)
        verify(!part(unset, "clear").visible)
        mouseMove(f)
        tryCompare(clear, "opacity", 1)

        mouseClick(clear, clear.width / 2, clear.height / 2)
        compare(f.changes.length, 1)
        compare(f.changes[0], null)
        verify(!f.recording)
    }

    function test_aLongShortcutShrinksBeforeEliding() {
        const f = field({width: 60, shortcut: {keyCode: 122, modifiers: 15}})
        const label = part(f, "label")
        compare(label.fontSizeMode, Text.HorizontalFit)
        compare(label.minimumPixelSize, 10)
        compare(label.elide, Text.ElideRight)
    }
}
