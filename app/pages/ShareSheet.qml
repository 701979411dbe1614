pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// Sharing the app: four targets spread across the width, and the channel link to copy. The panel
// around it is the sheet host's.
Column {
    id: sheet
    objectName: "shareSheet"

    // "More": the desktop offers no share dialog to the client, so the text goes to the clipboard
    // and the message bar says so.
    function shareElsewhere() {
        if (!Clipboard.copy(MenuScreenRules.plainShare))
            return
        Navigator.closeSheet()
        Navigator.showMessage(qsTrId(MenuScreenRules.shareCopiedKey))
    }

    function copyChannel() {
        // A clipboard that refused the text leaves the sheet open.
        if (!Clipboard.copy(MenuScreenRules.channelUrl))
            return
        Navigator.closeSheet()
        Navigator.showMessage(qsTrId("copied"))
    }

    ParagraphText {
        objectName: "shareTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTrId("shareApp")
        color: OrvikColors.text
        font.pixelSize: 18
        font.weight: Font.Bold
        font.family: Localizer.fontFamily
    }
    Item { width: 1; height: 20 }
    Row {
        id: targets
        width: parent.width

        Repeater {
            model: MenuScreenRules.shareTargets

            Item {
                id: target
                required property shareTarget modelData
                objectName: "shareTarget"
                readonly property string name: modelData.name
                readonly property var action: () => {
                    if (target.modelData.url !== "")
                        LinkOpener.open(target.modelData.url)
                    else
                        sheet.shareElsewhere()
                }
                width: targets.width / MenuScreenRules.shareTargets.length
                height: button.height + 8 + nameText.implicitHeight

                GlassIconButton {
                    id: button
                    objectName: "shareTargetButton"
                    accessibleName: target.modelData.name
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 58
                    icon: target.modelData.icon
                    tapAction: target.action
                }
                Pressable {
                    objectName: "shareTargetName"
                    activeFocusOnTab: false // the icon above takes the focus for both
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: button.height + 8
                    width: nameText.implicitWidth
                    height: nameText.implicitHeight
                    pressedScale: 1
                    tapAction: target.action

                    Text {
                        id: nameText
                        text: target.modelData.name
                        color: OrvikColors.subText
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
    Item { width: 1; height: 20 }
    Pressable {
        objectName: "shareCopyRow"
        accessibleName: qsTrId("copyLink") + ", " + link.text
        width: parent.width
        height: copyBox.height
        pressedScale: 0.98
        tapAction: () => sheet.copyChannel()

        GlassContainer {
            id: copyBox
            width: parent.width
            height: Math.max(20, link.implicitHeight) + 28
            radius: 18
            leftPadding: 16
            rightPadding: 16
            topPadding: 14
            bottomPadding: 14

            OrvikIcon {
                id: linkIcon
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                name: "link"
                color: OrvikColors.subText
            }
            Text {
                id: link
                objectName: "shareChannelUrl"
                x: linkIcon.width + 10
                width: parent.width - x - 10 - copyIcon.width
                anchors.verticalCenter: parent.verticalCenter
                text: MenuScreenRules.channelUrl
                color: OrvikColors.text
                font.pixelSize: 14
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            OrvikIcon {
                id: copyIcon
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "copy"
                color: OrvikColors.accent
            }
        }
    }
}
