import QtQuick
import KestrinUI
import Porvalis

// The placeholder forms of app icons at card, page and menu-row sizes: accents of the table, an
// unknown accent (pearl), an accent that names a path (placeholder), an empty name (no letter).
Column {
    spacing: 12
    Repeater {
        model: [64, 22]
        Row {
            required property real modelData
            spacing: 12
            AppIconView { size: parent.modelData; accent: "velvik"; name: "Velvik" }
            AppIconView { size: parent.modelData; accent: "torsel"; name: "torsel" }
            AppIconView { size: parent.modelData; accent: "orvey"; name: "Ørvey" }
            AppIconView { size: parent.modelData; accent: "nosuch"; name: "Nosuch" }
            AppIconView { size: parent.modelData; accent: "../x"; name: "Xylo" }
            AppIconView { size: parent.modelData; accent: "pinnard"; name: "" }
            AppIconView { size: parent.modelData; accent: "quiplet"; name: "Élan" }
        }
    }
}
