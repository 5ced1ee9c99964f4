import QtQuick
import QtTest
import KestrinUI
import Porvalis
import "../../../tests/support/qml/LightAndDark.js" as Shots

// The banners and the empty-filter notice on a real model, driven by real clicks.
TestCase {
    id: test
    name: "Banners"
    when: windowShown
    visible: true
    width: 760
    height: 420

    Component {
        id: stageComponent
        Item {
            property Item view: null
            width: test.width
            height: view ? view.height + 24 : 60
            Backdrop { anchors.fill: parent }
        }
    }
    Component { id: newerComponent; NewerBanner {} }
    Component { id: otherComponent; OtherCopyBanner {} }
    Component { id: emptyComponent; EmptyFilter { height: 320 } }

    function stage(component, properties) {
        const stage = createTemporaryObject(stageComponent, test)
        // The model is required: the view is made with its properties.
        stage.view = component.createObject(stage, Object.assign({ y: 12, width: stage.width }, properties))
        // Layouts settle when the frame is drawn.
        waitForRendering(stage)
        return stage
    }

    function shot(stage, name) {
        if (screenshotDir !== "") Shots.save(test, stage, stage, screenshotDir + name)
    }

    function init() {
        world.makeModel()
    }

    function test_newerBanner() {
        const s = stage(newerComponent, { model: world.makeModel() })
        compare(findChild(s.view, "text").text, "A newer Porvalis is available.")
        world.clearRecorded()
        mouseClick(findChild(s.view, "update"))
        compare(world.recorded(), ["checkPorvalisUpdates"])
        shot(s, "NewerBanner")
    }

    function test_otherCopyBanner() {
        const model = world.makeModel()
        const path = world.addOtherCopy("<b>Old &amp; New<br>")
        const s = stage(otherComponent, { model: model, appId: "com.quellmark.kestrin.tally", path: path })
        compare(findChild(s.view, "title").text, "tally is on this computer twice")
        // The folder name holds markup; it shows as written.
        compare(findChild(s.view, "detail").text,
                "The copy in <b>Old &amp; New<br> is version 1.4 and doesn't get updates. "
                + "Porvalis keeps the copy in Applications up to date.")
        shot(s, "OtherCopyBanner")

        world.clearRecorded()
        const reveal = findChild(s.view, "reveal")
        mouseClick(reveal)
        compare(world.recorded().map(decodeURIComponent), ["mac.reveal file://" + path])

        world.refuseTrash()
        world.clearRecorded()
        mouseClick(findChild(s.view, "trash"))
        // Queued: nothing has moved when the press returns.
        compare(world.recorded(), [])
        tryVerify(() => { world.settle(); return findChild(s.view, "detail").text
                          === "Porvalis couldn't move it. Drag it to the Trash in your file manager." })
        verify(findChild(s.view, "trash").visible)
        shot(s, "OtherCopyBanner-refused")
    }

    function test_emptyFilter_data() {
        return [
            { tag: "installed", filter: "installed", checking: false, failed: false,
              title: "Nothing installed yet.", button: "Show All" },
            { tag: "checking", filter: "updates", checking: true, failed: false,
              title: "Checking for updates…", button: "" },
            { tag: "failed", filter: "updates", checking: false, failed: true,
              title: "Couldn't check for updates.", button: "Check Again" },
            { tag: "current", filter: "updates", checking: false, failed: false,
              title: "Everything is up to date.", button: "Check Again" },
        ]
    }

    function test_emptyFilter(data) {
        const model = world.makeModel()
        world.setFilter(data.filter)
        world.setCheckState(data.checking, data.failed, -1)
        const s = stage(emptyComponent, { model: model })
        const notice = findChild(s.view, "notice")
        compare(notice.width, test.width, "the notice takes the whole width offered")
        compare(findChild(notice, "title").text, data.title)
        const action = findChild(notice, "action")
        compare(action.visible, data.button !== "")
        shot(s, "EmptyFilter-" + data.tag)
        if (data.button === "") return
        compare(action.text, data.button)
        world.clearRecorded()
        mouseClick(action)
        if (data.button === "Show All") {
            compare(world.filter(), "all")
        } else {
            // The hub's information check first; the app check follows in a later turn.
            compare(world.recorded(), ["checkPorvalisUpdateInfo"])
            compare(world.checkedAt(), -1)
            tryVerify(() => { world.settle(); return world.checkedAt() >= 0 })
        }
    }
}
