import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "DoneCard"
    when: windowShown
    visible: true
    width: 480
    height: 600

    // A pasteboard that records what Copy does to it.
    Component {
        id: fakeBoard
        QtObject {
            property string contents: "what it held"
            property var calls: []
            function clearContents() {
                contents = ""
                calls.push("clear")
            }
            function setString(text) {
                contents = text
                calls.push("set")
            }
        }
    }
    Component {
        id: card
        DoneCard {
            property int nexts: 0
            value: 42
            text: number => Math.round(number) + " files"
            line: "Moved to the Trash."
            next: ({title: "Done", run: () => nexts++})
        }
    }

    function test_emptySkippedHidesTheBoxEvenWithAllSkipped() {
        const done = createTemporaryObject(card, testCase, {skipped: [], skippedAll: {count: 250, copy: () => "all"}})
        compare(done.skippedBox.visible, false)
        compare(done.skippedBox.height, 0)
    }

    function test_copyReplacesWhatThePasteboardHeld() {
        const board = createTemporaryObject(fakeBoard, testCase)
        const done = createTemporaryObject(card, testCase, {
            pasteboard: board,
            skipped: [{name: "a.txt", reason: "in use"}, {name: "<b>b</b>", reason: "locked"}]
        })
        verify(done.skippedBox.visible)
        const button = findChild(done, "copyButton")
        waitForRendering(done)
        mouseClick(button)
        compare(board.calls, ["clear", "set"])
        compare(board.contents, "a.txt: in use\n<b>b</b>: locked")
        done.skippedAll = {count: 250, copy: () => "every skipped item"}
        mouseClick(button)
        compare(board.contents, "every skipped item")
        compare(findChild(done, "skippedHeader").text, Copy.text("flow.skipped", [250]))
    }

    function test_returnAndEscapeEachRunNextOnce() {
        const done = createTemporaryObject(card, testCase)
        keyClick(Qt.Key_Return)
        compare(done.nexts, 1)
        keyClick(Qt.Key_Escape)
        compare(done.nexts, 2)
        const next = findChild(done, "nextButton")
        waitForRendering(done)
        mouseClick(next)
        compare(done.nexts, 3, "a click reaches the visible button, not the twin behind it")
    }

    function test_reducedMotionShowsTheFinalNumberAtOnce() {
        testCase.Environment.reduceMotionOverride = true
        const done = createTemporaryObject(card, testCase)
        compare(done.shown, 42)
        compare(done.number.text, "42 files")
        testCase.Environment.reduceMotionOverride = undefined
    }

    function test_aValueChangedOnScreenIsNotShownUntilItComesBack() {
        const done = createTemporaryObject(card, testCase)
        compare(done.shown, 42)
        done.value = 7
        compare(done.shown, 42)
        compare(done.number.text, "42 files")
        done.visible = false
        done.visible = true
        compare(done.shown, 7)
    }

    Component {
        id: wayBack
        Column {
            property alias withRun: withRun
            property alias withoutRun: withoutRun
            property int putBacks: 0
            WayBack { id: withRun; run: () => putBacks++ }
            WayBack { id: withoutRun }
        }
    }

    function test_wayBackWithoutRunKeepsItsSizeAndTakesNoClicks() {
        const pair = createTemporaryObject(wayBack, testCase)
        waitForRendering(pair)
        compare(pair.withoutRun.opacity, 0)
        compare(pair.withoutRun.Accessible.ignored, true)
        compare(pair.withoutRun.width, pair.withRun.width)
        compare(pair.withoutRun.height, pair.withRun.height)
        mouseClick(pair.withoutRun, pair.withoutRun.width - 10, pair.withoutRun.height / 2)
        mouseClick(pair.withRun, pair.withRun.width - 10, pair.withRun.height / 2)
        compare(pair.putBacks, 1)
    }
}
