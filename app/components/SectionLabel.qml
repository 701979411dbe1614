import QtQuick
import QtQuick.Window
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
        // 11.5 logical pixels: pixel sizes are whole numbers, point sizes need not be.
        font.pointSize: 11.5 * 72 / (Screen.logicalPixelDensity * 25.4)
        font.weight: Font.DemiBold
        font.letterSpacing: TextRules.capsLetterSpacing(1.1, text)
        font.family: Localizer.fontFamily
        elide: Text.ElideRight
    }
}
