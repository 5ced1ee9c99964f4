import QtQuick
import KestrinUI

// The standard about panel's content: icon, name, version and build, release day, copyright.
AboutPanelView {
    facts: AboutModel {
        info: ({CFBundleDisplayName: "Porvalis", CFBundleIdentifier: "com.example.porvalis",
                CFBundleShortVersionString: "1.4", CFBundleVersion: "27",
                NSHumanReadableCopyright: "© Quellmark"})
    }
}
