import QtQuick
import KestrinUI
import Porvalis

// State lines: plain, with the warning, just installed, both, and one cut after two lines.
Column {
    spacing: 10
    width: 260
    StateLine { width: 260; text: "Version 2.4 · Installed" }
    StateLine { width: 260; text: "Downloading 42%" }
    StateLine { width: 260; text: "Couldn't install: the download stopped."; warning: true }
    StateLine { width: 260; text: "Installed just now"; justInstalled: true }
    StateLine { width: 260; text: "Failed, then installed"; warning: true; justInstalled: true }
    StateLine {
        width: 260
        text: "Needs a newer system: this app asks for a version of the system that this computer does not run yet, and more words after that"
    }
}
