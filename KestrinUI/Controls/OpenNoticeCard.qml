import QtQuick
import KestrinUI

// The card `OpenNotice` shows: the failed notice for the link or folder `OpenNotices` reports, with
// Close, and Copy first when there is text to copy instead, or a refusal's offers first.
NoticeCard {
    id: card

    outcome: NoticeOutcome.Failed
    // A path or address shows to its end, to be read or copied.
    title: OpenNotices.text
    wholeTitle: true
    actions: {
        const close = { title: Copy.text("menu.close"), prominent: false, run: () => OpenNotices.dismiss() }
        const offers = OpenNotices.offers.map((title, index) => ({
            title: title,
            prominent: index === 0,
            run: () => OpenNotices.take(index)
        }))
        if (OpenNotices.copyable === "") return offers.concat([close])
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
