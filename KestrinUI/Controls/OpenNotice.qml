import QtQuick
import KestrinUI

// Tells the user in this window that no program opened the link or folder they asked for, as
// `OpenNotices` reports it for this window (or for none): a failed notice with a Close action, and a
// Copy action first when there is text to copy instead (a mail's), shown until closed or the next
// report. The caller places it, usually near the bottom edge. The
// card is made only while it shows, so a window opens without one.
Loader {
    id: root
    objectName: "openNotice"

    active: OpenNotices.text !== "" && (OpenNotices.window === null || OpenNotices.window === root.Window.window)
    visible: active
    // By its file, so that the card's types load only when one shows.
    source: Qt.resolvedUrl("OpenNoticeCard.qml")

    // Closed while its text or a button held the keys, the notice gives them back to the page.
    FocusReturn {
        scope: root
    }

    // A window holding a notice is one where what was asked in it, or in a panel or sheet of it,
    // is told.
    Component.onCompleted: OpenNotices.addView(root)
}
