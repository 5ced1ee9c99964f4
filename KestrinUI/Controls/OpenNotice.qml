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
    sourceComponent: NoticeCard {
        outcome: NoticeOutcome.Failed
        title: OpenNotices.text
        // A long path or address shows to its end, to be read or copied.
        wholeTitle: true
        actions: {
            const close = { title: Copy.text("menu.close"), prominent: false, run: () => OpenNotices.dismiss() }
            if (OpenNotices.copyable === "") return [close]
            const copy = {
                title: Copy.text("diagnostics.copy"),
                prominent: true,
                run: () => {
                    root.Environment.macCalls.copyText(OpenNotices.copyable)
                    OpenNotices.dismiss()
                }
            }
            return [copy, close]
        }
    }
}
