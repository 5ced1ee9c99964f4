import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "PermissionStep"
    when: windowShown
    visible: true
    width: 700
    height: 600

    Component {
        id: step
        PermissionStep {
            permissionId: "screenRecording"
            pane: ["System Settings", "Privacy & Security", "Screen & System Audio Recording"]
            productName: "Tally"
            title: "Let Tally see the screen"
            why: "Tally reads the window under the pointer."
            symbol: "display"
        }
    }
    Component {
        id: crumbs
        PathCrumbs {}
    }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function findAll(item, name, found) {
        if (item.objectName === name && item.visible) found.push(item)
        for (let i = 0; i < item.children.length; ++i) findAll(item.children[i], name, found)
        return found
    }

    function statusText(status) {
        return status.Accessible.name
    }

    function test_grantDecidesButtonsReturnNoteAndStatus_data() {
        return [
            {tag: "waiting", granted: false, reopen: true, prominent: true, ret: 1, note: true,
             status: "Waiting for the switch"},
            {tag: "granted", granted: true, reopen: false, prominent: false, ret: 0, note: false,
             status: "Turned on"},
        ]
    }

    function test_grantDecidesButtonsReturnNoteAndStatus(data) {
        let opens = 0
        let reopens = 0
        const made = createTemporaryObject(step, testCase, {granted: data.granted, returnOpens: true})
        made.Environment.offscreen = true
        made.open = () => ++opens
        made.reopen = () => ++reopens
        const reopen = findNamed(made, "reopenButton")
        const open = findNamed(made, "openButton")
        compare(reopen.visible, data.reopen)
        compare(open.visible, true)
        compare(open.prominent, data.prominent)
        compare(findNamed(made, "stuckNote").visible, data.note)
        if (data.note) compare(findNamed(made, "stuckNote").text, Copy.text("permission.stuck", ["Tally", "Tally"]))
        compare(statusText(findNamed(made, "status")), data.status)

        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        compare(opens, 2 * data.ret)
        mouseClick(open)
        compare(opens, 2 * data.ret + 1)
        if (data.reopen) {
            mouseClick(reopen)
            compare(reopens, 1)
        }
    }

    function test_returnIsInertUnlessAsked() {
        let opens = 0
        const made = createTemporaryObject(step, testCase, {returnOpens: false})
        made.Environment.offscreen = true
        made.open = () => ++opens
        keyClick(Qt.Key_Return)
        compare(opens, 0)
        verify(!findNamed(made, "reopenButton").visible, "no reopen action, no button")
    }

    function test_turningOnChangesTheViewTogether() {
        const made = createTemporaryObject(step, testCase, {returnOpens: true})
        made.Environment.offscreen = true
        made.reopen = () => {}
        verify(findNamed(made, "reopenButton").visible)
        made.granted = true
        verify(!findNamed(made, "reopenButton").visible)
        verify(!findNamed(made, "openButton").prominent)
        compare(statusText(findNamed(made, "status")), "Turned on")
        tryCompare(findNamed(made, "stuckNote"), "visible", false)
    }

    function test_aNewGrantAnimatesEveryPartTogether() {
        const made = createTemporaryObject(step, testCase, {returnOpens: true})
        made.Environment.reduceMotionOverride = false
        made.reopen = () => {}
        const reopen = findNamed(made, "reopenButton")
        const fill = findNamed(findNamed(made, "openButton"), "accentFill")
        const waiting = findNamed(made, "waitingLabel")
        const turnedOn = findNamed(made, "grantedLabel")
        const note = findNamed(made, "stuckNote")
        tryCompare(reopen.parent, "opacity", 1)
        made.granted = true
        // Still on their way out, and the new status on its way in, at the same time.
        verify(reopen.visible && !reopen.enabled, "Quit and Reopen fades out and takes no clicks")
        verify(fill.opacity > 0, "the open button's accent fades")
        verify(waiting.opacity > 0 && turnedOn.opacity < 1, "the status cross-fades")
        verify(note.opacity > 0)
        tryVerify(() => !reopen.visible && !fill.visible && !waiting.visible && turnedOn.opacity === 1
                  && !note.visible, 3000)
    }

    function test_crumbs_data() {
        return [
            {tag: "three", pane: ["a", "b", "c"], capsules: 3, chevrons: 2, label: "a, b, c"},
            {tag: "one", pane: ["Privacy"], capsules: 1, chevrons: 0, label: "Privacy"},
        ]
    }

    function test_crumbs(data) {
        const made = createTemporaryObject(crumbs, testCase, {pane: data.pane})
        const capsules = findAll(made, "capsule", [])
        compare(capsules.length, data.capsules)
        compare(findAll(made, "chevron", []).length, data.chevrons)
        compare(made.Accessible.name, data.label)
        for (let i = 0; i < capsules.length; ++i) compare(capsules[i].tinted, i === capsules.length - 1)
        const lastText = capsules[capsules.length - 1].children[0]
        compare(lastText.font.weight, Font.DemiBold)
        compare(String(lastText.color), String(made.Environment.accentInk))
    }
}
