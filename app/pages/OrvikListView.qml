import QtQuick
import QtQuick.Controls

// A list with the client's scroll behaviour (see OrvikFlickable) and the standard scroll bar.
ListView {
    boundsBehavior: Flickable.StopAtBounds
    boundsMovement: Flickable.StopAtBounds
    pressDelay: 0
    ScrollBar.vertical: ScrollBar {}
}
