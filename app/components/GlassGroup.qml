import QtQuick
import OrvikVpn

// Rows stacked in one glass card of radius 20. Each two rows have a 1 high gap between them, where
// a GlassRow draws the divider that starts under the row text (52 from the left).
GlassContainer {
    id: group

    default property alias rows: column.data

    radius: 20
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        // The divider's line between two rows.
        spacing: 1
    }
}
