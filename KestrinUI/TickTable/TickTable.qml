import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import KestrinUI

// A long list with at most one chosen row, ticks and opening, in one column without header,
// highlight or row background: only the rows on screen have delegates, reused per kind. Each row
// shows `content` with its `rowId` and `revision` (the content's root declares both and draws the
// chosen and ticked look itself). Up and Down move the choice, Space ticks, Return and Enter open,
// a double click opens; a click chooses a row when `selects` allows it, a click below the rows
// chooses none. `rows` are [{id, kind, height}]; under an unchanged `rowsKey` the table keeps the
// rows it has. `rowHeight` (a number: every row's height; undefined: each row's own) is read once,
// when the table is made. `kinds` lists the kinds known ahead, each with its own delegate pool.
FocusScope {
    id: root

    property var rows: []
    property var rowsKey
    property var rowHeight
    property var revision: 0
    property var chosen
    property bool selects: true
    property var scrollTo
    property Component content
    property var kinds: []

    signal tick(string rowId)
    signal open(string rowId)

    implicitWidth: 240
    implicitHeight: 200

    TickTableModel {
        id: rowsModel
        rows: root.rows
        rowsKey: root.rowsKey
        rowHeight: root.rowHeight
        revision: root.revision
        chosen: root.chosen
        selects: root.selects
        scrollTo: root.scrollTo
        onChosenWritten: id => root.chosen = id
        onTick: id => root.tick(id)
        onOpen: id => root.open(id)
        onScrollRequested: row => list.positionViewAtIndex(row, ListView.Contain)
    }

    // Each choice made from this has a delegate component of its own, so rows share recycled
    // delegates only with rows of their kind.
    Component {
        id: kindChoice
        DelegateChoice {
            delegate: Item {
                id: rowItem
                required property string rowId
                required property var revision
                required property real rowHeight
                required property int index
                width: ListView.view ? ListView.view.width : 0
                height: rowHeight
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        list.forceActiveFocus()
                        rowsModel.click(rowItem.index)
                    }
                    onDoubleClicked: rowsModel.doubleClick(rowItem.index)
                }
                Loader {
                    id: loader
                    anchors.fill: parent
                    sourceComponent: root.content
                }
                Binding {
                    target: loader.item
                    property: "rowId"
                    value: rowItem.rowId
                    when: loader.item !== null
                    restoreMode: Binding.RestoreNone
                }
                Binding {
                    target: loader.item
                    property: "revision"
                    value: rowItem.revision
                    when: loader.item !== null
                    restoreMode: Binding.RestoreNone
                }
            }
        }
    }

    function rebuildChoices() {
        for (let i = 0; i < chooser.choices.length; ++i)
            chooser.choices[i].destroy()
        const choices = []
        for (const kind of root.kinds)
            choices.push(kindChoice.createObject(chooser, { roleValue: kind }))
        choices.push(kindChoice.createObject(chooser))
        chooser.choices = choices
    }
    onKindsChanged: rebuildChoices()

    ListView {
        id: list
        objectName: "tickTableList"
        anchors.fill: parent
        focus: true
        clip: true
        model: rowsModel
        reuseItems: true
        keyNavigationEnabled: false
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: DelegateChooser {
            id: chooser
            role: "kind"
            Component.onCompleted: root.rebuildChoices()
        }

        Keys.onPressed: event => event.accepted = rowsModel.key(event.key, event.modifiers)

        // Rows take their own clicks; this one has the clicks below the rows, which choose none.
        TapHandler {
            onTapped: {
                list.forceActiveFocus()
                rowsModel.click(-1)
            }
        }
    }
}
