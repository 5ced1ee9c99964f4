import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "ActionBar"
    when: windowShown
    visible: true
    width: 640
    height: 300

    Component {
        id: actionBar
        ActionBar {
            width: 500
            line: "3 apps chosen"
            action: "Install"
        }
    }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }


    function test_keysAndClicksRunTheActionOnlyAsAllowed_data() {
        return [
            {tag: "disabled", actionEnabled: false, returnKey: true, busy: null, click: 0, ret: 0, ctrl: 0},
            {tag: "no return key", actionEnabled: true, returnKey: false, busy: null, click: 1, ret: 0, ctrl: 1},
            {tag: "return key", actionEnabled: true, returnKey: true, busy: null, click: 1, ret: 1, ctrl: 1},
            {tag: "busy", actionEnabled: true, returnKey: true, busy: {sentence: "Installing"}, click: 0, ret: 0,
             ctrl: 0},
        ]
    }

    function test_keysAndClicksRunTheActionOnlyAsAllowed(data) {
        const made = createTemporaryObject(actionBar, testCase,
                                           {actionEnabled: data.actionEnabled, returnKey: data.returnKey,
                                            busy: data.busy})
        made.Environment.offscreen = true
        let runs = 0
        made.run = () => ++runs
        const button = findNamed(made, "mainButton")
        if (button.visible) mouseClick(button)
        compare(runs, data.click)
        keyClick(Qt.Key_Return)
        compare(runs, data.click + data.ret)
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        compare(runs, data.click + data.ret + data.ctrl)
    }

    function test_busyShowsOnlyTheBusyBar() {
        let stops = 0
        const made = createTemporaryObject(actionBar, testCase,
                                           {busy: {sentence: "Installing", value: 0.25, stop: () => ++stops}})
        made.Environment.offscreen = true
        verify(!findNamed(made, "mainButton").visible)
        verify(!findNamed(made, "line").visible)
        const busyBar = findNamed(made, "busyBar")
        verify(busyBar.visible)
        compare(findNamed(busyBar, "progress").value, 0.25)
        compare(findNamed(busyBar, "progress").Accessible.name, "Installing")
        mouseClick(findNamed(busyBar, "stop"))
        compare(stops, 1)
        compare(made.height, 72)
    }

    function test_aNoteIsALinkOnlyWithItsAction() {
        let opened = 0
        const plain = createTemporaryObject(actionBar, testCase, {note: {text: "2 need a restart", hint: "unused"}})
        verify(findNamed(plain, "plainNote").visible)
        verify(!findNamed(plain, "linkNote").visible)
        compare(String(findNamed(plain, "plainNote").color), String(Ink.secondary))

        const linked = createTemporaryObject(actionBar, testCase,
                                             {note: {text: "<i>Show log</i>", hint: "Opens the log", run: () => ++opened}})
        const link = findNamed(linked, "linkNote")
        verify(link.visible)
        verify(!findNamed(linked, "plainNote").visible)
        compare(link.Accessible.description, "Opens the log")
        compare(String(link.contentItem.color), String(linked.Environment.accentInk))
        compare(link.contentItem.textFormat, Text.PlainText)
        mouseClick(link)
        compare(opened, 1)
    }

    function test_barsKeepTheirHeightAndOneLine() {
        const empty = createTemporaryObject(actionBar, testCase, {line: "", action: ""})
        compare(empty.height, 72)
        const wide = createTemporaryObject(actionBar, testCase,
                                           {line: "A status line far longer than the room that the bar leaves beside its button"})
        const line = findNamed(wide, "line")
        compare(line.lineCount, 1)
        verify(line.truncated)
        compare(wide.height, 72)
    }
}
