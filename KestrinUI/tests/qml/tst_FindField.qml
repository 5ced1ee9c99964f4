import QtQuick
import QtQuick.Window
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "FindField"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component {
        id: findWithList
        FocusScope {
            property alias find: find
            property alias list: list
            property alias listFocus: listFocus
            anchors.fill: parent
            FocusBinding { id: listFocus }
            FindField { id: find; width: 240; prompt: "Search"; list: listFocus }
            ListView {
                id: list
                y: 40
                width: 200
                height: 100
                focus: listFocus.focused
                onActiveFocusChanged: listFocus.focused = activeFocus
            }
        }
    }
    Component { id: bareFind; FindField { width: 240; prompt: "Search" } }
    Component { id: binding; FocusBinding {} }
    Component {
        id: otherWindow
        Window {
            property alias find: find
            width: 300
            height: 100
            visible: true
            FindField { id: find; width: 240; prompt: "Search" }
        }
    }
    Component { id: nothingMatches; NothingMatches { width: 380 } }
    Component {
        id: findWithCommands
        Item {
            property alias find: find
            StandardCommands {}
            FindField { id: find; width: 240; prompt: "Search" }
        }
    }

    Component {
        id: findWithMenuBar
        Item {
            property alias find: find
            property alias bar: bar
            width: 400
            StandardMenuBar { id: bar; width: parent.width; name: "Porvalis" }
            FindField { id: find; y: 40; width: 240; prompt: "Search" }
        }
    }
    SignalSpy { id: finds; target: FindBus; signalName: "findRequested" }

    function input(find) {
        return findChild(find, "input")
    }

    function test_escapeClearsThenHandsFocusToTheList() {
        const scope = createTemporaryObject(findWithList, testCase)
        mouseClick(input(scope.find))
        keyClick(Qt.Key_A)
        compare(scope.find.text, "a")
        keyClick(Qt.Key_Escape)
        compare(scope.find.text, "")
        verify(input(scope.find).activeFocus, "the field keeps focus")
        keyClick(Qt.Key_Escape)
        verify(!input(scope.find).activeFocus)
        tryVerify(() => scope.list.activeFocus)
        compare(scope.listFocus.focused, true)
    }

    function test_downMovesToTheListOnlyWhenThereIsOne() {
        const scope = createTemporaryObject(findWithList, testCase)
        mouseClick(input(scope.find))
        keyClick(Qt.Key_Down)
        tryVerify(() => scope.list.activeFocus)

        const bare = createTemporaryObject(bareFind, testCase, {y: 200})
        let travelled = 0
        testCase.Keys.onPressed.connect((event) => { if (event.key === Qt.Key_Down) ++travelled })
        mouseClick(input(bare))
        keyClick(Qt.Key_Down)
        verify(input(bare).activeFocus)
        compare(travelled, 1, "Down without a list travels on")
    }

    function test_escapeOnAnEmptyFieldWithoutAListOnlyLetsGo() {
        const bare = createTemporaryObject(bareFind, testCase)
        let travelled = 0
        testCase.Keys.onPressed.connect((event) => { if (event.key === Qt.Key_Escape) ++travelled })
        mouseClick(input(bare))
        keyClick(Qt.Key_Escape)
        verify(!input(bare).activeFocus)
        compare(travelled, 0, "Escape is accepted")
    }

    function test_ctrlFAndTheBusForThisWindowFocusTheFieldThroughTheCallersBinding() {
        const focus = createTemporaryObject(binding, testCase)
        const changes = []
        focus.focusedChanged.connect(() => changes.push(focus.focused))
        const field = createTemporaryObject(bareFind, testCase, {fieldFocus: focus})
        keySequence(StandardKey.Find)
        verify(input(field).activeFocus)
        keyClick(Qt.Key_Escape)
        verify(!input(field).activeFocus)
        FindBus.post(testCase.Window.window)
        verify(input(field).activeFocus)
        compare(changes, [true, false, true])

        const other = createTemporaryObject(otherWindow, testCase)
        waitForRendering(other.contentItem)
        // Showing the other window may take this window's focus away; the requests add nothing.
        const before = changes.length
        FindBus.post(other)
        FindBus.post(null)
        compare(changes.length, before, "a request for another window or none changes nothing here")
    }

    function test_ctrlFBesideTheWindowsFindCommandStillFocusesTheField() {
        // Another test's window may have taken the activation; shortcuts need an active window.
        testCase.Window.window.requestActivate()
        tryVerify(() => testCase.Window.window.active)
        const scope = createTemporaryObject(findWithCommands, testCase)
        verify(FindBus.hasCommand(testCase.Window.window))
        keySequence(StandardKey.Find)
        verify(input(scope.find).activeFocus)
    }

    // The menu bar's Find holds the window's command, so Ctrl+F is its alone and reaches the field
    // through the bus; were both shortcuts live, the keys would be ambiguous and do nothing.
    function test_ctrlFBesideTheMenuBarsFindFocusesTheFieldOnce() {
        testCase.Window.window.requestActivate()
        tryVerify(() => testCase.Window.window.active)
        const scope = createTemporaryObject(findWithMenuBar, testCase)
        verify(FindBus.hasCommand(testCase.Window.window))
        finds.clear()
        keyClick(Qt.Key_F, Qt.ControlModifier)
        compare(finds.count, 1)
        compare(finds.signalArguments[0][0], testCase.Window.window)
        verify(input(scope.find).activeFocus)

        // Without the bar the field takes the keys itself again.
        scope.bar.destroy()
        tryVerify(() => !FindBus.hasCommand(testCase.Window.window))
        keyClick(Qt.Key_Escape)
        verify(!input(scope.find).activeFocus)
        keyClick(Qt.Key_F, Qt.ControlModifier)
        verify(input(scope.find).activeFocus)
    }

    function test_twoWindowsTheBusFocusesOnlyTheAddressedField() {
        const here = createTemporaryObject(bareFind, testCase)
        const other = createTemporaryObject(otherWindow, testCase)
        waitForRendering(other.contentItem)
        FindBus.post(other)
        tryVerify(() => input(other.find).activeFocus)
        verify(!input(here).activeFocus)
    }

    function test_nothingMatchesOffersToClear() {
        let cleared = 0
        const empty = createTemporaryObject(nothingMatches, testCase, {clear: () => ++cleared})
        compare(findChild(empty, "title").text, "Nothing matches")
        compare(findChild(empty, "action").text, "Clear Search")
        mouseClick(findChild(empty, "action"))
        compare(cleared, 1)
    }
}
