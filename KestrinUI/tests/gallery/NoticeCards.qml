import QtQuick
import KestrinUI

// Notice cards for the three outcomes: done with a symbol, a folder link and two of three actions;
// done with the drawn check and no actions; failed and locked, which ignore the symbol given.
Column {
    spacing: Space.l

    NoticeCard {
        width: 380
        outcome: NoticeOutcome.Done
        symbol: "folder"
        title: "Orvey Notes is installed"
        preview: "Version 4.2 is ready in your Applications folder, with its settings carried over from the last version."
        detail: "84.1 MB"
        folder: ({name: "Applications", open: () => {}})
        actions: [{title: "Later", prominent: false, run: () => {}},
                  {title: "Open", prominent: true, run: () => {}},
                  {title: "Never shown", prominent: false, run: () => {}}]
    }
    NoticeCard {
        width: 380
        outcome: NoticeOutcome.Done
        title: "Everything is up to date"
    }
    NoticeCard {
        width: 380
        outcome: NoticeOutcome.Failed
        symbol: "folder"
        title: "The download stopped"
        detail: "The server did not answer. Nothing was changed."
        actions: [{title: "Try Again", prominent: true, run: () => {}}]
    }
    NoticeCard {
        width: 380
        outcome: NoticeOutcome.Locked
        symbol: "folder"
        title: "Velvik Draw is locked by its maker"
        preview: "Unlock it in the maker's own app."
    }
}
