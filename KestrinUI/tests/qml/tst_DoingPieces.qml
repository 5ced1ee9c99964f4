import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "DoingPieces"
    when: windowShown
    visible: true
    width: 640
    height: 480

    Component { id: pendingConfirm; PendingConfirm {} }
    Component {
        id: confirmView
        Item {
            property alias pending: count.pending
            property alias inPlace: count.inPlace
            width: 640
            height: 480
            ConfirmCount { id: count; pending: PendingConfirm {} }
        }
    }
    Component {
        id: undoView
        UndoLine {
            width: 600
            height: 400
            Rectangle { objectName: "body"; anchors.fill: parent; color: Surface.card }
        }
    }
    Component { id: busyBar; BusyBar { width: 400 } }
    Component { id: signalSpy; SignalSpy {} }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function confirmation(inPlace, returnConfirms) {
        const view = createTemporaryObject(confirmView, testCase, {inPlace: inPlace})
        view.Environment.offscreen = true
        const runs = []
        view.pending.store(2, "Remove 2 apps?", "<b>They go</b> to the bin.", "Remove", returnConfirms,
                           () => runs.push(view.pending.shown))
        return {view: view, runs: runs}
    }

    function test_returnConfirmsOnlyWhenAskedAndEscapeAlwaysCancels() {
        for (const inPlace of [false, true]) {
            for (const returnConfirms of [false, true]) {
                const c = confirmation(inPlace, returnConfirms)
                waitForRendering(c.view)
                keyClick(Qt.Key_Return)
                if (returnConfirms) {
                    compare(c.runs, [false], "confirm clears pending before run")
                    continue
                }
                verify(c.view.pending.shown)
                compare(c.runs.length, 0)
                keyClick(Qt.Key_Escape)
                verify(!c.view.pending.shown)
                compare(c.runs.length, 0)
            }
        }
    }

    function test_cardShowsCallerTextsPlainAndConfirmButtonRuns() {
        const c = confirmation(true, false)
        const sheet = findNamed(c.view, "sheet")
        const line = findNamed(sheet, "line")
        compare(line.textFormat, Text.PlainText)
        compare(line.text, "<b>They go</b> to the bin.")
        compare(sheet.width, 380)
        mouseClick(findNamed(sheet, "confirm"))
        compare(c.runs, [false])
    }

    function test_aClickOnTheDimLayerDoesNothing() {
        const c = confirmation(true, true)
        const id = c.view.pending.id
        mouseClick(c.view, 10, 10)
        mouseClick(c.view, 630, 470, Qt.RightButton)
        verify(c.view.pending.shown)
        compare(c.view.pending.id, id)
        compare(c.runs.length, 0)
        verify(findNamed(c.view, "sheet").visible)
    }

    function test_aNewRecordIsANewPresentation() {
        const c = confirmation(false, false)
        const first = findNamed(c.view, "inPlace")
        verify(first !== null)
        // Stored directly, a record shows whatever its count: only asking reads it.
        c.view.pending.store(1, "Remove 2 apps?", "<b>They go</b> to the bin.", "Remove", false, () => {})
        verify(findNamed(c.view, "inPlace") !== first)
        verify(c.view.pending.shown)
        keyClick(Qt.Key_Escape)
        verify(!c.view.pending.shown)
    }

    function test_theInPlaceConfirmationAndTheUndoLineFadeOut() {
        const c = createTemporaryObject(confirmView, testCase, {inPlace: true})
        c.Environment.reduceMotionOverride = false
        c.pending.store(2, "Remove 2 apps?", "They go to the bin.", "Remove", false, () => {})
        const card = findNamed(c, "inPlace")
        tryCompare(findNamed(c, "presentation"), "opacity", 1)
        c.pending.dismiss()
        compare(findNamed(c, "inPlace"), card, "still there while it fades")
        compare(findNamed(card, "line").text, "They go to the bin.", "with what it showed")
        verify(!findNamed(card, "sheet").enabled, "taking no clicks")
        tryVerify(() => findNamed(c, "inPlace") === null, 3000)

        const view = createTemporaryObject(undoView, testCase)
        view.Environment.reduceMotionOverride = false
        view.controller.show("Removed 3 apps.", () => {})
        const line = findNamed(view, "line")
        tryCompare(findNamed(view, "presentation"), "opacity", 1)
        view.controller.clear()
        compare(findNamed(view, "line"), line)
        compare(findNamed(line, "sentence").text, "Removed 3 apps.")
        tryVerify(() => findNamed(view, "line") === null, 3000)
    }

    function test_commandZUndoesOnlyWithItAndWhileALineShows() {
        for (const commandZ of [false, true]) {
            const view = createTemporaryObject(undoView, testCase, {commandZ: commandZ})
            view.Environment.offscreen = true
            let undos = 0
            keySequence(StandardKey.Undo)
            view.controller.show("Removed 3 apps.", () => ++undos)
            keySequence(StandardKey.Undo)
            compare(undos, commandZ ? 1 : 0)
            compare(view.controller.shown, !commandZ)
            keySequence(StandardKey.Undo)
            compare(undos, commandZ ? 1 : 0)
        }
    }

    function test_theReservedBandStaysEmptyAndTheContentDoesNotMove() {
        const view = createTemporaryObject(undoView, testCase, {reserves: true})
        view.Environment.offscreen = true
        const body = findNamed(view, "body")
        compare(body.height, 340)
        compare(findNamed(view, "line"), null)
        view.controller.show("Removed 3 apps.", () => {})
        compare(body.height, 340)
        const line = findNamed(view, "line")
        compare(line.y, 340)
        compare(line.height, 60)
        const undo = findNamed(line, "undo")
        mouseClick(undo)
        verify(!view.controller.shown)

        const overlaid = createTemporaryObject(undoView, testCase, {reserves: false})
        overlaid.Environment.offscreen = true
        overlaid.controller.show("A sentence long enough to need more than two lines in a line that is never wider than four hundred and twenty points, so it is cut.", () => {})
        const over = findNamed(overlaid, "line")
        compare(findNamed(overlaid, "body").height, 400)
        compare(over.y + over.height, 384)
        const sentence = findNamed(over, "sentence")
        verify(sentence.lineCount <= 2)
        verify(sentence.truncated)
        verify(over.children[1].width <= 420)
    }

    function test_busyBarTitlesItsProgressAndHidesItsDashes() {
        const labelled = createTemporaryObject(busyBar, testCase, {sentence: "Copying", value: 0.5, label: "Copy"})
        compare(findNamed(labelled, "progress").Accessible.name, "Copy")
        compare(findNamed(labelled, "progress").value, 0.5)
        verify(!findNamed(labelled, "dashes").visible)
        const plain = createTemporaryObject(busyBar, testCase, {sentence: "Copying", value: 0.5})
        compare(findNamed(plain, "progress").Accessible.name, "Copying")
        const flowing = createTemporaryObject(busyBar, testCase, {sentence: "Copying", label: "Copy"})
        flowing.Environment.offscreen = true
        const dashes = findNamed(flowing, "dashes")
        verify(dashes.visible)
        compare(dashes.height, 6)
        verify(dashes.Accessible.ignored)
        verify(!findNamed(flowing, "progress").visible)
        verify(!findNamed(flowing, "stop").visible)
        verify(!findNamed(flowing, "also").visible)
        compare(flowing.height, 36)
    }

    function test_busyBarButtonsCallTheirActions() {
        const calls = []
        const bar = createTemporaryObject(busyBar, testCase, {
            sentence: "Copying", stop: () => calls.push("stop"), also: {title: "Hide", run: () => calls.push("also")}})
        const also = findNamed(bar, "also")
        const stop = findNamed(bar, "stop")
        verify(also.x < stop.x)
        compare(stop.text, Copy.text("doing.stop"))
        mouseClick(also)
        mouseClick(stop)
        compare(calls, ["also", "stop"])
    }
}
