import QtQuick
import QtTest
import KestrinUI
import Porvalis
import "../../../tests/support/qml/LightAndDark.js" as Shots

// The confirmation dialog on a real model, driven by real clicks and keys.
TestCase {
    id: test
    name: "Confirmations"
    when: windowShown
    visible: true
    width: 640
    height: 420

    Component {
        id: stageComponent
        Item {
            id: stage
            required property PorvalisModel model
            property alias confirmations: confirmations
            anchors.fill: parent
            Backdrop { anchors.fill: parent }
            Confirmations { id: confirmations; model: stage.model }
        }
    }

    property var model
    property var stage

    function init() {
        model = world.makeModel()
        world.installTally()
        stage = createTemporaryObject(stageComponent, test, { model: model })
        world.clearRecorded()
    }

    function dialog() { return findChild(stage.confirmations, "confirmDialog") }
    function button(i) { return findChild(dialog().contentItem, "button" + i) }
    function texts() {
        return [findChild(dialog().contentItem, "title").text, findChild(dialog().contentItem, "message").text]
    }
    function labels() {
        const out = []
        for (let i = 0; button(i); ++i) out.push(button(i).text)
        return out
    }
    function open(confirmation) {
        world.setConfirm(confirmation)
        tryVerify(() => dialog().opened)
        waitForRendering(stage)
    }

    function shot(name) {
        // The dialog lives on the window's overlay: grab the whole window's content.
        if (screenshotDir !== "") Shots.save(test, stage, test.Window.contentItem, screenshotDir + name)
    }

    function test_escapeAndCancelStartNothing_data() {
        return [
            { tag: "remove, Escape", confirmation: { kind: "remove", id: "com.quellmark.kestrin.tally" }, cancel: -1 },
            { tag: "remove, Cancel", confirmation: { kind: "remove", id: "com.quellmark.kestrin.tally" }, cancel: 1 },
            { tag: "update running, Not Now", confirmation: { kind: "updateRunning", id: "com.quellmark.kestrin.tally" },
              cancel: 1 },
            { tag: "update all, Escape", confirmation: { kind: "updateAll", running: ["com.quellmark.kestrin.tally"],
              others: [] }, cancel: -1 },
        ]
    }

    function test_escapeAndCancelStartNothing(data) {
        open(data.confirmation)
        if (data.cancel < 0) keyClick(Qt.Key_Escape)
        else mouseClick(button(data.cancel))
        tryVerify(() => !dialog().visible)
        compare(world.confirmId(), "")
        world.settle()
        verify(world.tallyInstalled())
        compare(world.recorded(), [])
    }

    function test_clickOutsideDoesNothing() {
        open({ kind: "remove", id: "com.quellmark.kestrin.tally" })
        mouseClick(stage, 10, 10)
        // A popup starts closing on the press itself; its model's work then waits in the queue.
        verify(dialog().opened)
        world.settle()
        verify(dialog().opened)
        compare(world.confirmId(), "remove-com.quellmark.kestrin.tally")
    }

    function test_removeMovesToTheTrash() {
        open({ kind: "remove", id: "com.quellmark.kestrin.tally", running: true })
        compare(texts()[0], "Quit tally and move it to the Trash?")
        compare(labels(), ["Quit and Move to Trash", "Cancel"])
        mouseClick(button(0))
        compare(world.confirmId(), "")
        // Queued: the app is still there when the press returns.
        verify(world.tallyInstalled())
        tryVerify(() => { world.settle(); return !world.tallyInstalled() })
        tryVerify(() => !dialog().visible)
    }

    function test_updateAllButtons() {
        open({ kind: "updateAll", running: ["com.quellmark.kestrin.tally", "x.unknown"],
               others: ["com.quellmark.kestrin.lumen"] })
        compare(texts(), ["Quit 2 apps to update them?",
                          "tally and x.unknown open again when the updates are done. Save your work first."])
        compare(labels(), ["Quit and Update", "Update the Others", "Cancel"])
        shot("Confirmations-updateAll")
        mouseClick(button(1))
        tryVerify(() => !dialog().visible)
        compare(world.confirmId(), "")
    }

    function test_newValueReplacesWhatItShows() {
        open({ kind: "remove", id: "com.quellmark.kestrin.tally" })
        shot("Confirmations-remove")
        world.setConfirm({ kind: "updateRunning", id: "com.quellmark.kestrin.lumen" })
        compare(texts()[0], "Quit lumen to update it?")
        compare(labels(), ["Quit and Update", "Not Now"])
        verify(dialog().visible)
        shot("Confirmations-updateRunning")
    }
}
