import QtQuick
import QtQuick.Controls

// A list with the client's scroll behaviour (see OrvikFlickable) and the standard scroll bar.
ListView {
    boundsBehavior: Flickable.StopAtBounds
    boundsMovement: Flickable.StopAtBounds
    pressDelay: 0
    // Vertical even when the content fits, so a short list still takes a drag.
    flickableDirection: Flickable.VerticalFlick
    ScrollBar.vertical: ScrollBar {}
}
