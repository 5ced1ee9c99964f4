import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "BulkBarAndSuggestion"
    when: windowShown
    visible: true
    width: 600
    height: 300

    Component {
        id: bar
        BulkBar {
            property var calls: []
            width: 560
            tickAllShown: () => calls.push("tickAll")
            untickAll: () => calls.push("untick")
        }
    }

    function buttons(item) {
        const found = []
        const walk = node => {
            for (let i = 0; i < node.children.length; ++i) {
                const child = node.children[i]
                if (child.prominent !== undefined && child.large !== undefined && child.visible) found.push(child)
                walk(child)
            }
        }
        walk(item)
        return found
    }

    function test_ticksFormButtons() {
        const bulk = createTemporaryObject(bar, testCase, {fields: BulkBarFields.ticks(0, 12, undefined, BulkBarFields.All)})
        waitForRendering(bulk)
        const shown = buttons(bulk)
        compare(shown.length, 2)
        compare(shown[0].text, "Tick All Shown")
        compare(shown[1].text, "Untick All")
        compare(shown[1].enabled, false)
        compare(bulk.lineLabel.text, "0 of 12 ticked")
        compare(bulk.lineLabel.x, shown[1].x + shown[1].width + 8 + 4, "4 more before the line after tick-all")
        mouseClick(shown[0])
        mouseClick(shown[1])
        compare(bulk.calls, ["tickAll"], "the disabled untick button does nothing")
        bulk.fields = BulkBarFields.ticks(3, 10, "1.2 MB", BulkBarFields.Shown)
        mouseClick(shown[1])
        compare(bulk.calls, ["tickAll", "untick"])
        compare(shown[1].text, "Untick All Shown")
        bulk.tickAllShown = null
        waitForRendering(bulk)
        compare(bulk.lineLabel.x, shown[1].x + shown[1].width + 8, "no extra space without tick-all")
    }

    function test_selectedFormShowsThreeActions() {
        const ran = []
        const actions = ["One", "Two", "Three", "Four", "<i>Five</i>"].map(t => ({title: t, run: () => ran.push(t)}))
        const bulk = createTemporaryObject(bar, testCase, {fields: BulkBarFields.selected(5, actions.length), actions: actions})
        waitForRendering(bulk)
        const shown = buttons(bulk)
        compare(shown.map(b => b.text), ["One", "Two", "Three"])
        compare(bulk.lineLabel.text, "5 selected")
        mouseClick(shown[2])
        compare(ran, ["Three"])
    }

    function test_aLongLineIsCutToOneLine() {
        const bulk = createTemporaryObject(bar, testCase, {width: 400, fields: BulkBarFields.ticks(3, 10, "a very long size text that cannot fit", BulkBarFields.All)})
        waitForRendering(bulk)
        compare(bulk.lineLabel.lineCount, 1)
        verify(bulk.lineLabel.truncated)
    }

    Component {
        id: suggestion
        SuggestionCard {
            property int opens: 0
            property int toggles: 0
            width: 480
            title: "Caches"
            reason: "Rebuilt on demand"
            symbol: "folder"
            onOpen: opens++
        }
    }

    function test_tickTakesTheSymbolsPlaceAndFallsBackToTheTitle() {
        const card = createTemporaryObject(suggestion, testCase)
        card.tick = {state: TickBoxMark.On, enabled: true, toggle: () => card.toggles++}
        compare(card.tickBox.visible, true)
        compare(card.tickBox.label, "Caches")
        waitForRendering(card)
        mouseClick(card.tickBox)
        compare(card.toggles, 1)
        card.tick = {state: TickBoxMark.Off, enabled: false, label: "Clear caches", toggle: () => card.toggles++}
        compare(card.tickBox.label, "Clear caches")
        mouseClick(card.tickBox)
        compare(card.toggles, 1, "disabled")
    }

    function test_optionalLines() {
        const card = createTemporaryObject(suggestion, testCase, {detail: "", busy: "", size: 0})
        compare(card.detailLabel.visible, false)
        compare(card.busyLine.visible, true)
        compare(card.Accessible.name, "Caches, 0 KB. Rebuilt on demand")
        card.chevron = true
        compare(card.openButton.visible, false)
        card.openTitle = "Show"
        compare(card.openButton.visible, true)
        compare(card.openButton.Accessible.name, "Show, Caches")
        waitForRendering(card)
        mouseClick(card.openButton)
        compare(card.opens, 1)
        card.size = undefined
        compare(card.Accessible.name, "Caches. Rebuilt on demand")
    }

    function test_aLongReasonGrowsTheCard() {
        const card = createTemporaryObject(suggestion, testCase)
        const before = card.height
        card.reason = "A reason long enough to wrap onto several lines of the card. ".repeat(5)
        tryVerify(() => card.height > before + 20)
        card.detail = "A detail long enough to need an ellipsis at its end, ".repeat(5)
        compare(card.detailLabel.lineCount, 1)
        verify(card.detailLabel.truncated)
    }
}
