import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "NoticeCard"
    when: windowShown
    visible: true
    width: 500
    height: 400

    Component { id: card; NoticeCard { width: 360; title: "Copied" } }

    function test_keepsTheFirstTwoActionsEachRunningItsOwnClosure() {
        const ran = []
        const c = createTemporaryObject(card, testCase, {
            actions: [{title: "Open", prominent: true, run: () => ran.push("open")},
                      {title: "Undo", prominent: false, run: () => ran.push("undo")},
                      {title: "Third", prominent: false, run: () => ran.push("third")}],
            folder: {name: "Downloads", open: () => ran.push("folder")}})
        const row = findChild(c, "actions")
        verify(row.visible)
        const buttons = Array.prototype.filter.call(row.children, b => b.objectName === "action")
        compare(buttons.map(b => b.text), ["Open", "Undo"])
        compare(buttons[0].prominent, true)
        mouseClick(buttons[1])
        mouseClick(buttons[0])
        const link = findChild(c, "folder")
        compare(link.Accessible.name, Copy.text("doing.showFolder", ["Downloads"]))
        mouseClick(link)
        compare(ran, ["undo", "open", "folder"])
    }

    function test_withoutActionsThereIsNoRowAndNoGap() {
        const c = createTemporaryObject(card, testCase)
        compare(findChild(c, "actions").visible, false)
        // The top row (the 32-point badge) and the padding, nothing more.
        compare(c.implicitHeight, 32 + 28)
    }

    function test_badgeFollowsTheOutcome() {
        const cases = [
            {outcome: NoticeOutcome.Failed, symbol: "star", expect: "exclamationmark.triangle.fill", check: false},
            {outcome: NoticeOutcome.Locked, symbol: "star", expect: "lock.fill", check: false},
            {outcome: NoticeOutcome.Done, symbol: "folder", expect: "folder", check: false},
            {outcome: NoticeOutcome.Done, symbol: "", expect: "", check: true},
        ]
        for (const c of cases) {
            const made = createTemporaryObject(card, testCase, {outcome: c.outcome, symbol: c.symbol})
            compare(findChild(made, "symbol").name, c.expect, c.expect)
            compare(findChild(made, "check").active, c.check, c.expect)
            compare(findChild(made, "plainDisc").visible, c.outcome !== NoticeOutcome.Done, c.expect)
            compare(findChild(made, "accentDisc").visible, c.outcome === NoticeOutcome.Done && !c.check, c.expect)
            compare(findChild(made, "badgeGlow").visible, c.outcome === NoticeOutcome.Done, c.expect)
        }
    }

    function test_announcesItsTitleOnlyWhenShownOnScreen() {
        const said = []
        const observe = (text) => said.push(text)
        Announcer.said.connect(observe)
        const shown = createTemporaryObject(card, testCase)
        tryVerify(() => said.length === 1)
        compare(said, ["Copied"])
        verify(findChild(shown, "hudBlur").visible)

        const still = createTemporaryObject(card, testCase)
        still.Environment.offscreen = true
        // A card made after it on screen: once that one has spoken, the one off screen had its turn.
        createTemporaryObject(card, testCase, {title: "Moved"})
        tryVerify(() => said.length === 2)
        Announcer.said.disconnect(observe)
        compare(said, ["Copied", "Moved"], "off screen nothing is said")
        compare(findChild(still, "hudBlur").visible, false)
        compare(findChild(still, "gradient").gradient.stops[0].color.a, 1)
    }
}
