import QtQuick
import OrvikVpn

// The main action of a screen: the label (and an optional icon) on the accent gradient.
Pressable {
    id: button

    property string label
    property string icon

    implicitWidth: content.implicitWidth + 40
    implicitHeight: content.implicitHeight + 28
    pressedScale: 0.97
    dimWhenDisabled: true
    accessibleName: label
    focusRadius: 16

    Rectangle {
        objectName: "accentFill"
        width: button.width
        height: button.height
        radius: 16
        antialiasing: true
        // Left to right: the top-left to bottom-right run of a button wider than tall.
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: OrvikColors.accentGradient[0] }
            GradientStop { position: 1; color: OrvikColors.accentGradient[1] }
        }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8

        OrvikIcon {
            visible: button.icon !== ""
            width: 19
            height: 19
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            color: OrvikColors.onAccent
        }
        Text {
            objectName: "accentLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: OrvikColors.onAccent
            font.pixelSize: 15
            font.weight: Font.Bold
            font.family: Localizer.fontFamily
        }
    }
}
