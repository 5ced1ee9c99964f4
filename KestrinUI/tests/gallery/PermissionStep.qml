import QtQuick
import KestrinUI

// The permission step view waiting for screen recording (both buttons, the stuck note, the
// pulsing dot) and once accessibility is on (no note, the plain button, the check mark).
Row {
    spacing: Space.l

    PermissionStep {
        permissionId: "screenRecording"
        pane: ["System Settings", "Privacy & Security", "Screen & System Audio Recording"]
        productName: "Tally"
        title: "Let Tally see the screen"
        why: "Tally reads the numbers in the window under the pointer. Nothing leaves this computer."
        symbol: "display"
        granted: false
        returnOpens: true
        open: () => {}
        reopen: () => {}
    }
    PermissionStep {
        permissionId: "accessibility"
        pane: ["System Settings", "Privacy & Security", "Accessibility"]
        productName: "Tally"
        title: "Let Tally move windows"
        why: "Tally arranges the windows you point at."
        symbol: "hand.raised"
        granted: true
        open: () => {}
        reopen: () => {}
    }
}
