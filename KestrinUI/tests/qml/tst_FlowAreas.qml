import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "FlowAreas"
    when: windowShown
    visible: true
    width: 400
    height: 400

    function areas(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(FlowArea.make("area" + i, "Area " + i, "folder", undefined, undefined, "", 0))
        return list
    }

    Component {
        id: space
        Item {
            property alias sidebar: sidebar
            property var frames: []
            width: 300
            height: 300
            AreaSidebar {
                id: sidebar
                height: parent.height
                tileFrame: (id, rect) => frames.push({id: id, rect: rect})
            }
        }
    }

    function test_framesOnlyWithADockSpace() {
        const holder = createTemporaryObject(space, testCase)
        // A sidebar with a dock space beside it says when frames would have been reported.
        const witness = createTemporaryObject(space, testCase)
        witness.sidebar.dockSpace = witness
        holder.sidebar.areas = areas(2)
        witness.sidebar.areas = areas(2)
        tryVerify(() => witness.frames.length === 2)
        compare(holder.frames.length, 0, "no dock space: never called")

        holder.sidebar.dockSpace = holder
        tryVerify(() => holder.frames.length === 2)
        compare(holder.frames[0].id, "area0")
        compare(holder.frames[0].rect.width, 40)
        compare(holder.frames[0].rect.height, 32)
        compare(holder.frames[0].rect.x, 16)
        const firstY = holder.frames[1].rect.y

        holder.sidebar.y = 50
        tryVerify(() => holder.frames.length === 4)
        compare(holder.frames[3].rect.y, firstY + 50)

        holder.sidebar.x = Qt.binding(() => holder.width - holder.sidebar.width)
        tryVerify(() => holder.frames.length === 6)
        holder.width = 400
        tryVerify(() => holder.frames.length === 8, 1000, "a resize of the space moves the tiles")
        compare(holder.frames[7].rect.x, 400 - 72 + 16)

        holder.sidebar.dockSpace = null
        holder.sidebar.y = 0
        witness.sidebar.y = 50
        tryVerify(() => witness.frames.length === 4)
        compare(holder.frames.length, 8)
    }

    function test_clicksAndShortcutsSelect() {
        const holder = createTemporaryObject(space, testCase)
        const sidebar = holder.sidebar
        sidebar.areas = areas(12)
        compare(sidebar.selection, "")
        keyClick(Qt.Key_3, Qt.ControlModifier)
        compare(sidebar.selection, "area2")
        keyClick(Qt.Key_9, Qt.ControlModifier)
        compare(sidebar.selection, "area8")
        keyClick(Qt.Key_0, Qt.ControlModifier)
        compare(sidebar.selection, "area8", "no shortcut beyond the ninth")
        waitForRendering(sidebar)
        mouseClick(sidebar, 36, 20)
        compare(sidebar.selection, "area0")
    }

    function test_bumpsPlayOncePerChange() {
        const holder = createTemporaryObject(space, testCase)
        holder.Environment.reduceMotionOverride = false
        const sidebar = holder.sidebar
        const make = bumps => [FlowArea.make("a", "A", "folder", AreaBusy.fraction(0.5), 3, "3 files", bumps)]
        sidebar.areas = make(0)
        const tile = sidebar.tileAt(0)
        const plate = tile.plate
        compare(plate.Bump.running, false)
        sidebar.areas = make(1)
        compare(sidebar.tileAt(0), tile, "the same tile")
        compare(plate.Bump.running, true)
        tryCompare(plate.Bump, "running", false)
        sidebar.areas = make(2)
        compare(plate.Bump.running, true)
        tryCompare(plate.Bump, "running", false)
        sidebar.areas = make(2)
        compare(plate.Bump.running, false, "the same value plays none")
        compare(tile.Accessible.description, "50% done, 3 files")
    }

    function test_busyMovesTheSymbolAndShowsTheBar() {
        const holder = createTemporaryObject(space, testCase)
        holder.Environment.reduceMotionOverride = true
        const sidebar = holder.sidebar
        sidebar.areas = [FlowArea.make("a", "A", "folder", undefined, undefined, "", 0)]
        const tile = sidebar.tileAt(0)
        compare(tile.isBusy, false)
        compare(tile.anim.duration, 150)
        sidebar.areas = [FlowArea.make("a", "A", "folder", AreaBusy.unknown(), undefined, "", 0)]
        compare(tile.isBusy, true)
        tryCompare(tile.symbol.anchors, "verticalCenterOffset", -3)
        compare(tile.Accessible.description, "In progress")
    }

    function test_titlesAreShownAsGiven() {
        const holder = createTemporaryObject(space, testCase)
        holder.sidebar.areas = [FlowArea.make("a", "<b>Bold</b>", "folder", undefined, 1, "one", 0)]
        const tile = holder.sidebar.tileAt(0)
        compare(tile.titleLabel.textFormat, Text.PlainText)
        compare(tile.titleLabel.text, "<b>Bold</b>")
        holder.sidebar.areas = [FlowArea.make("a", "Keys", "folder", undefined, 1, "one", 0)]
        compare(tile.countBeside, true)
        holder.sidebar.areas = [FlowArea.make("a", "Old downloads", "folder", undefined, 128, "128 files", 0)]
        compare(holder.sidebar.tileAt(0), tile)
        compare(tile.countBeside, false, "too long for one line beside the number")
        compare(tile.titleLabel.lineCount, 2)
        holder.sidebar.areas = [FlowArea.make("a", "Old downloads", "folder", undefined, 0, "", 0)]
        compare(tile.countBeside, false)
        verify(tile.titleLabel.lineCount <= 2)
    }
}
