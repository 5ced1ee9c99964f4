import QtQuick
import QtTest
import KestrinUI
import Porvalis

TestCase {
    id: testCase
    name: "CardPieces"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component { id: controlComponent; MainControl {} }
    Component { id: stateComponent; StateLine { width: 160 } }
    Component { id: ringComponent; ProgressRingView { size: 34 } }
    Component { id: lineComponent; FadingText { width: implicitWidth; wraps: false } }
    Component {
        id: rowComponent
        Row {
            property alias control: control
            spacing: 8
            Rectangle { objectName: "before"; width: 10; height: 10 }
            MainControl { id: control }
            Rectangle { objectName: "after"; width: 10; height: 10 }
        }
    }

    function test_anUnwrappedLineGrowsWithALongerText() {
        const line = createTemporaryObject(lineComponent, testCase, {text: ""})
        const before = line.width
        line.text = "No apps installed yet."
        const current = findNamed(line, "fadingTextCurrent")
        tryVerify(() => line.width > before + 100)
        compare(current.truncated, false)
        compare(current.lineCount, 1)
    }

    function test_theFirstTextShowsAtOnceAndAChangeCrossFades() {
        const line = createTemporaryObject(lineComponent, testCase, {text: ""})
        line.Environment.reduceMotionOverride = false
        const current = findNamed(line, "fadingTextCurrent")
        line.text = "No apps installed yet."
        compare(current.text, "No apps installed yet.")
        compare(current.opacity, 1)
        line.text = "1 installed."
        compare(current.text, "1 installed.")
        verify(current.opacity < 1, "the new text fades in")
        tryCompare(current, "opacity", 1)
    }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function test_noneLeavesNoGap() {
        const row = createTemporaryObject(rowComponent, testCase)
        row.control.look = FakeCards.control({control: "none"}, false)
        waitForRendering(row)
        const after = findNamed(row, "after")
        // The hidden control takes no space: only one spacing between its neighbours.
        compare(after.x, 10 + 8)
        row.control.look = FakeCards.control({control: "install"}, false)
        tryVerify(() => after.x > 10 + 8 + 8)
    }

    function test_aPressCallsThePrimaryActionWithTheIdWhateverItShowed_data() {
        return [
            {tag: "install", card: {control: "install"}, name: "mainControlPill"},
            {tag: "open", card: {control: "open"}, name: "mainControlPill"},
            {tag: "stoppable ring", card: {control: "ring", fraction: 0.4, stoppable: true}, name: "mainControlRing"},
        ]
    }
    function test_aPressCallsThePrimaryActionWithTheIdWhateverItShowed(data) {
        let calls = []
        const control = createTemporaryObject(controlComponent, testCase,
                                              {cardId: "velvik", act: id => calls.push(id)})
        control.look = FakeCards.control(data.card, false)
        const button = findNamed(control, data.name)
        verify(button)
        waitForRendering(control)
        mouseClick(button)
        compare(calls, ["velvik"])
    }

    function test_anUnstoppableRingCannotBePressed() {
        let calls = []
        const control = createTemporaryObject(controlComponent, testCase,
                                              {cardId: "velvik", act: id => calls.push(id)})
        control.look = FakeCards.control({control: "ring", fraction: 0.4, stoppable: false,
                                          stateLine: "Waiting", label: "Velvik"}, true)
        const ring = findNamed(control, "mainControlRing")
        verify(!ring.enabled)
        compare(ring.width, 34)
        compare(ring.Accessible.description, "Waiting")
        mouseClick(ring)
        compare(calls, [])
    }

    function test_aStateTextStopsAfterTwoLines() {
        const line = createTemporaryObject(stateComponent, testCase)
        line.text = "Downloading"
        const text = findNamed(line, "fadingTextCurrent")
        const oneLine = text.height
        line.text = "This state line is far too long to fit in two lines of a narrow card, so it is cut after the second line"
        tryCompare(text, "lineCount", 2)
        verify(text.truncated)
        verify(text.height < oneLine * 2.5)
    }

    function test_warningAndJustInstalledShowBothWarningFirst() {
        const line = createTemporaryObject(stateComponent, testCase,
                                           {text: "Failed", warning: true, justInstalled: true})
        const symbol = findNamed(line, "warningSymbol")
        const check = findNamed(line, "justInstalledCheck")
        verify(symbol.visible && check.visible)
        verify(symbol.x < check.x)
        compare(findNamed(line, "fadingTextCurrent").color, Ink.primary)
    }

    // The glow's source draws the arc in the ring's accent, also after the accent changes.
    function test_theGlowFollowsTheAccent() {
        const ring = createTemporaryObject(ringComponent, testCase, {fraction: 0.5})
        const source = findNamed(ring, "glowSource")
        ring.Environment.accent = Accent.forPair("velvik")
        compare(source.accentTop, ring.Environment.accentTop)
        compare(source.accentBottom, ring.Environment.accentBottom)
        ring.Environment.accent = Accent.forPair("torsel")
        compare(source.accentTop, ring.Environment.accentTop)
        compare(source.accentBottom, ring.Environment.accentBottom)
    }

    function test_aNewFractionSpringsUnlessMotionIsReduced() {
        const ring = createTemporaryObject(ringComponent, testCase, {fraction: 0.1})
        tryCompare(ring, "shown", 0.1, 3000)
        ring.fraction = 0.8
        verify(ring.shown < 0.8)
        tryCompare(ring, "shown", 0.8, 3000)
        ring.Environment.reduceMotionOverride = true
        ring.fraction = 0.3
        compare(ring.shown, 0.3)
    }

    function test_unknownProgressOffScreenIsAStillArc() {
        const ring = createTemporaryObject(ringComponent, testCase, {stoppable: true})
        compare(ring.progress, "spinner")
        verify(findNamed(ring, "spinner").active)
        ring.Environment.offscreen = true
        compare(ring.progress, "stillArc")
        verify(!findNamed(ring, "spinner").active)
    }
}
