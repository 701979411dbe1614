import QtQuick
import OrvikVpn

// A small label on a tint of its own colour (protocol names, "FREE").
Rectangle {
    id: pill

    property string text
    property color tint: OrvikColors.accent

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    width: implicitWidth
    height: implicitHeight
    radius: 6
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.13)

    Text {
        id: label
        objectName: "pillText"
        anchors.centerIn: parent
        text: pill.text
        color: pill.tint
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 0.5
        font.family: Localizer.fontFamily
    }
}
