import QtQuick
import OrvikVpn

// The panel of a bottom sheet: top corners rounded 28, square bottom, a thin line along the top
// edge, a drag handle, and the content stretched to the panel's width. As tall as its content.
Item {
    id: sheet

    default property alias content: body.data
    property real leftPadding: 10
    property real topPadding: 10
    property real rightPadding: 10
    property real bottomPadding: 20
    // The bottom safe-area inset (system bars); none on desktops.
    property real bottomInset: 0
    readonly property alias contentItem: body
    readonly property real radius: 28

    implicitWidth: 640
    implicitHeight: topPadding + handle.height + 14 + body.childrenRect.height + bottomPadding + bottomInset

    // Rounded only at the top: the shapes reach a radius below the panel and are cut there.
    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            objectName: "sheetTopLine"
            width: parent.width
            height: parent.height + sheet.radius
            radius: sheet.radius
            antialiasing: true
            color: OrvikColors.border
        }
        // One pixel lower than the line's shape: the line is 1 wide at the top and thins out along
        // the corners, as a top border does.
        Rectangle {
            objectName: "sheetFill"
            y: 1
            width: parent.width
            height: parent.height + sheet.radius
            radius: sheet.radius
            antialiasing: true
            color: OrvikColors.sheet
        }
    }

    Rectangle {
        id: handle
        objectName: "sheetHandle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: sheet.topPadding
        width: 36
        height: 4
        radius: 10
        color: Qt.rgba(OrvikColors.subText.r, OrvikColors.subText.g, OrvikColors.subText.b, 0.35)
    }

    Item {
        id: body
        x: sheet.leftPadding
        y: handle.y + handle.height + 14
        width: Math.max(0, sheet.width - sheet.leftPadding - sheet.rightPadding)
        height: childrenRect.height
    }
}
