import QtQuick
import KestrinUI

// The notices of what no program opened: a long path and the support address, each whole.
Column {
    spacing: Space.l

    NoticeCard {
        width: 420
        outcome: NoticeOutcome.Failed
        wholeTitle: true
        title: "No program on your computer opened “/home/ana/Applications/Tools of the box/Drawing and painting/Velvik Draw Nightly.app”."
        actions: [{title: "Close", prominent: false, run: () => {}}]
    }
    NoticeCard {
        width: 420
        outcome: NoticeOutcome.Failed
        wholeTitle: true
        title: "No program on your computer opened “mailto:support-for-the-apps-of-the-box@quellmark.example”."
        actions: [{title: "Copy", prominent: true, run: () => {}},
                  {title: "Close", prominent: false, run: () => {}}]
    }
}
