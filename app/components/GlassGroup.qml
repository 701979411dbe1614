pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// Rows stacked in one glass card of radius 20, with a divider between each two rows that starts
// under the row text (52 from the left), not under the icon.
GlassContainer {
    id: group

    default property alias rows: column.data
    readonly property real dividerIndent: 52

    radius: 20
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        // The divider's line between two rows.
        spacing: 1
    }

    Repeater {
        model: Math.max(0, column.visibleChildren.length - 1)

        Rectangle {
            objectName: "groupDivider"
            required property int index
            readonly property Item above: column.visibleChildren[index] ?? null
            x: group.dividerIndent
            y: above ? above.y + above.height : 0
            width: Math.max(0, column.width - group.dividerIndent)
            height: 1
            color: OrvikColors.divider
        }
    }
}
