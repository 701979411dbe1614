import QtQuick
import OrvikVpn

// A glass card: a rounded surface with a soft shadow and a thin border, and the content inside
// its padding. Without a border colour the border is the palette's, 1 wide; with one, 1.4 wide.
Item {
    id: root

    default property alias content: inner.data
    property real radius: 20
    property real padding: 0
    property real leftPadding: padding
    property real topPadding: padding
    property real rightPadding: padding
    property real bottomPadding: padding
    property var borderColor: null
    property real shadowStrength: 1
    readonly property alias contentItem: inner

    implicitWidth: inner.childrenRect.width + leftPadding + rightPadding
    implicitHeight: inner.childrenRect.height + topPadding + bottomPadding

    SoftShadow {
        anchors.fill: parent
        radius: root.radius
        strength: root.shadowStrength
    }

    Rectangle {
        objectName: "glassSurface"
        anchors.fill: parent
        radius: root.radius
        antialiasing: true
        color: OrvikColors.surface
        border.width: root.borderColor ? 1.4 : 1.0
        border.color: root.borderColor ? root.borderColor : OrvikColors.border
    }

    Item {
        id: inner
        x: root.leftPadding
        y: root.topPadding
        width: Math.max(0, root.width - root.leftPadding - root.rightPadding)
        height: Math.max(0, root.height - root.topPadding - root.bottomPadding)
    }
}
