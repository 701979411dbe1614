import QtQuick

// The client's scroll behaviour for any scrollable area: stops hard at its ends (no bounce), and
// takes a drag from the mouse as from a finger, even when its content is shorter than the view.
Flickable {
    boundsBehavior: Flickable.StopAtBounds
    boundsMovement: Flickable.StopAtBounds
    pressDelay: 0
    flickableDirection: Flickable.VerticalFlick
}
