import QtQuick
import Porvalis

// The hub's mark at the header's 28 pt and at 100 pt.
Row {
    spacing: 24
    PorvalisMarkView { size: 28; anchors.verticalCenter: parent.verticalCenter }
    PorvalisMarkView { size: 100 }
}
