import QtQuick
import KestrinUI

// A shape filled with the environment's accent, top to bottom: what is on, selected or prominent.
Rectangle {
    id: root

    gradient: Gradient {
        GradientStop { position: 0; color: root.Environment.accentTop }
        GradientStop { position: 1; color: root.Environment.accentBottom }
    }
}
