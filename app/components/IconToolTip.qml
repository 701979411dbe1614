import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import OrvikVpn

// The hint over a round icon button, made while the pointer rests on it. In a file of its own and
// loaded by its address, so the toolkit's controls load when a hint is first wanted, not with
// every screen that has an icon button. Drawn in the client's theme: the sheet colour, its border
// and the text colour.
ToolTip {
    id: tip

    property string hint

    text: hint
    delay: 500
    visible: hint !== ""
    Material.theme: OrvikColors.isDark ? Material.Dark : Material.Light
    padding: 8
    leftPadding: 10
    rightPadding: 10

    contentItem: Text {
        objectName: "hintText"
        text: tip.text
        color: OrvikColors.text
        font.pixelSize: 12
        font.family: Localizer.familyFor(tip.text)
    }
    background: Rectangle {
        objectName: "hintBackground"
        radius: 8
        color: OrvikColors.sheet
        border.width: 1
        border.color: OrvikColors.border
    }
}
