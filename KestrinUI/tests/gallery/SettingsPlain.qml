import QtQuick
import KestrinUI

// The General and About tabs outside the settings shell: the plain look in the default controls.
Row {
    spacing: 24
    padding: 16

    GeneralSettingsTab {
        width: 560
        offersLoginItem: true
        updates: UpdatesState { configured: false; canCheck: false }
    }
    AboutSettingsTab {
        width: 560
        aboutLine: "Keeps the colours you love close at hand."
        Component.onCompleted: model.info = {CFBundleDisplayName: "Velvik", CFBundleShortVersionString: "1.4",
                                             CFBundleVersion: "27", KSSupportEmail: "help@example.com",
                                             KSSiteURL: "https://example.com/velvik"}
    }
}
