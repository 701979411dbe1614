pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// A single choice: the title over one row per option. A tap closes the sheet with the row's value;
// the current value is in bold with a check mark. The panel around it is the sheet host's.
Column {
    id: sheet
    objectName: "choiceSheet"

    property string title
    property var current
    // The options in order (MenuScreenRules.languageOptions, .themeOptions).
    property var options: []

    ParagraphText {
        objectName: "choiceTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: sheet.title
        color: OrvikColors.text
        font.pixelSize: 18
        font.weight: Font.Bold
        font.family: Localizer.fontFamily
    }
    Item { width: 1; height: 14 }
    GlassGroup {
        width: parent.width

        Repeater {
            model: sheet.options

            Item {
                id: option
                required property choiceOption modelData
                readonly property bool chosen: modelData.value === sheet.current

                objectName: "choiceOption"
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: option.modelData.label
                Accessible.checkable: true
                Accessible.checked: option.chosen
                Accessible.onPressAction: Navigator.closeSheet(option.modelData.value)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        event.accepted = true
                        Navigator.closeSheet(option.modelData.value)
                    }
                }
                FocusRing { x: 2; y: 2; width: option.width - 4; height: option.height - 4; controlRadius: 18 }
                property alias label: labelText.text
                width: parent ? parent.width : 0
                height: Math.max(22, labelText.implicitHeight) + 30

                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    color: Qt.rgba(OrvikColors.accent.r, OrvikColors.accent.g, OrvikColors.accent.b, 0.06)
                    opacity: area.pressed ? 1 : 0
                }
                // As in every group of rows: from under the label to the right edge.
                Rectangle {
                    objectName: "choiceDivider"
                    visible: !option.Positioner.isLastItem
                    x: labelText.x
                    y: option.height
                    width: option.width - x
                    height: 1
                    color: OrvikColors.divider
                }
                OrvikIcon {
                    x: 14
                    width: 22
                    height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    name: option.modelData.icon
                    color: OrvikColors.accent
                }
                Text {
                    id: labelText
                    objectName: "choiceLabel"
                    x: 14 + 22 + 20
                    width: option.width - x - 14 - (check.visible ? check.width + 8 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.modelData.label
                    color: OrvikColors.text
                    font.pixelSize: 15
                    font.weight: option.chosen ? Font.Bold : Font.Medium
                    font.family: Localizer.fontFamily
                    elide: Text.ElideRight
                }
                OrvikIcon {
                    id: check
                    objectName: "choiceCheck"
                    visible: option.chosen
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    name: "check"
                    color: OrvikColors.accent
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Navigator.closeSheet(option.modelData.value)
                }
            }
        }
    }
}
