import QtQuick
import QtQuick.Window
import OrvikVpn

// A section's title in the servers screen's list, followed by a faint line to the row's end.
Item {
    id: header
    objectName: "serversSectionHeader"

    property string title

    implicitHeight: titleText.implicitHeight + 16

    Text {
        id: titleText
        objectName: "sectionTitle"
        y: 8
        text: header.title
        color: OrvikColors.subText
        font.pointSize: 11.5 * 72 / (Screen.logicalPixelDensity * 25.4)
        font.weight: Font.Bold
        font.letterSpacing: TextRules.capsLetterSpacing(1.1, text)
        font.family: Localizer.familyFor(text)
    }
    Rectangle {
        x: titleText.width + 12
        anchors.verticalCenter: titleText.verticalCenter
        width: Math.max(0, header.width - x)
        height: 1
        color: OrvikColors.subText
        opacity: 0.2
    }
}
