import QtQuick
import OrvikVpn

// The transient message bar at the bottom: floating, flat, with rounded corners.
Item {
    id: host

    readonly property bool showing: Navigator.message !== ""

    Rectangle {
        id: bar
        objectName: "messageBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        anchors.bottomMargin: host.showing ? 10 : -height
        height: Math.max(48, row.implicitHeight + 28)
        radius: OrvikTheme.messageBarRadius
        // The inverse of the screen: light on dark screens, dark on light ones.
        color: OrvikColors.text
        opacity: host.showing ? 1 : 0
        visible: opacity > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Navigator.message

        Connections {
            target: Navigator
            function onMessageChanged() {
                if (Navigator.message !== "")
                    OrvikKit.announce(bar)
            }
        }

        Behavior on anchors.bottomMargin { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 250 } }

        Row {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 8

            Text {
                objectName: "messageText"
                width: row.width - (action.visible ? action.width + row.spacing : 8)
                text: Navigator.message
                color: OrvikColors.background[0]
                font.pixelSize: 14
                wrapMode: Text.Wrap
                anchors.verticalCenter: parent.verticalCenter
            }
            Pressable {
                id: action
                visible: Navigator.messageAction !== ""
                width: actionText.implicitWidth + 24
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                tapAction: () => Navigator.triggerMessageAction()
                accessibleName: Navigator.messageAction

                Text {
                    id: actionText
                    objectName: "messageAction"
                    anchors.centerIn: parent
                    text: Navigator.messageAction
                    color: OrvikColors.background[0]
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
            }
        }
    }
}
