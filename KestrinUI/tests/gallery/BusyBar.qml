import QtQuick
import KestrinUI

// The busy bar partway with an extra action and Stop, with flowing dashes and Stop, and alone with
// a sentence too long for its row.
Column {
    spacing: Space.xl
    width: 520

    BusyBar {
        width: parent.width
        sentence: "Copying Velvik to Applications"
        value: 0.45
        label: "Copy"
        also: ({title: "Hide", run: () => {}})
        stop: () => {}
    }
    BusyBar {
        width: parent.width
        sentence: "Looking for updates"
        stop: () => {}
    }
    BusyBar {
        width: parent.width
        sentence: "Checking the signatures of every app in the folder, one after another, before anything is moved"
    }
}
