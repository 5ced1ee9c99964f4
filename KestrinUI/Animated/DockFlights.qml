import QtQuick
import KestrinUI

// The flights of `flights` (a DockFlightList) laid over the view it fills, each drawn by `face`;
// a flight that lands is removed from the list by its id, and only it. `frozen` (a progress)
// holds every flight still there. Takes no clicks and is hidden from assistive technologies.
Item {
    id: root

    property DockFlightList flights
    property var frozen: undefined
    property Component face

    enabled: false
    Accessible.ignored: true

    Repeater {
        model: root.flights
        FlightView {
            required property string flightId
            frozen: root.frozen
            face: root.face
            onLanded: root.flights.land(flightId)
        }
    }
}
