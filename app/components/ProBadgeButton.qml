import QtQuick
import OrvikVpn

// The "PREMIUM" capsule in title bars: a diamond and the word in an outlined capsule.
Pressable {
    id: badge

    width: implicitWidth
    height: 39
    implicitWidth: content.implicitWidth + 24
    implicitHeight: 39
    pressedScale: 0.92
    dimWhenDisabled: true
    accessibleName: proText.text
    focusRadius: 19.5

    Rectangle {
        objectName: "proBadgeCapsule"
        width: badge.implicitWidth
        height: 39
        radius: 19.5
        color: "transparent"
        border.width: 1.2
        border.color: OrvikKit.headerOutline
        antialiasing: true
    }
    Row {
        id: content
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        OrvikIcon {
            width: 15
            height: 15
            anchors.verticalCenter: parent.verticalCenter
            name: "diamond"
            color: OrvikColors.text
        }
        Text {
            id: proText
            objectName: "proBadgeText"
            anchors.verticalCenter: parent.verticalCenter
            text: "PREMIUM"
            color: OrvikColors.text
            font.pixelSize: 12
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.2
        }
    }
}
