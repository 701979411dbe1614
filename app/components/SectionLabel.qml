import QtQuick
import OrvikVpn

// The heading above a group of rows, in small capitals.
Item {
    id: section

    property string text

    width: parent ? parent.width : implicitWidth
    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 26

    Text {
        id: label
        objectName: "sectionText"
        x: 4
        y: 18
        width: Math.max(0, section.width - 8)
        text: section.text.toUpperCase()
        color: OrvikColors.subText
        font.pixelSize: 11.5
        font.weight: Font.DemiBold
        font.letterSpacing: 1.1
        font.family: Localizer.fontFamily
        lineHeight: Localizer.lineHeight
        elide: Text.ElideRight
    }
}
