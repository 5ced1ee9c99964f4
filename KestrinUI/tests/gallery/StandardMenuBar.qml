import QtQuick
import KestrinUI

// The family's main menu as a menu bar, with Help.
StandardMenuBar {
    width: 360
    name: "Porvalis"
    hasHelp: true
}
