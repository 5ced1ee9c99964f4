import QtQuick
import KestrinUI

// The card `OpenNotice` shows: the failed notice for the link or folder `OpenNotices` reports, with
// Close, and Copy first when there is text to copy instead.
NoticeCard {
    id: card

    outcome: NoticeOutcome.Failed
    // A path or address shows to its end, to be read or copied.
    title: OpenNotices.text
    wholeTitle: true
    actions: {
        const close = { title: Copy.text("menu.close"), prominent: false, run: () => OpenNotices.dismiss() }
        if (OpenNotices.copyable === "") return [close]
        const copy = {
            title: Copy.text("diagnostics.copy"),
            prominent: true,
            run: () => {
                card.Environment.macCalls.copyText(OpenNotices.copyable)
                OpenNotices.dismiss()
            }
        }
        return [copy, close]
    }
}
