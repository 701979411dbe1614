import QtQuick
import OrvikVpn

// The transient message bar at the bottom: floating, flat, with rounded corners.
Item {
    id: host

    readonly property bool showing: Navigator.message !== ""
    // Where the bar runs across the window (its x and width) when the screen on top asks for a
    // lane of its own (the wide home screen keeps its connect controls clear); width 0: the full
    // width.
    property rect lane
    readonly property bool inLane: lane.width > 0

    Rectangle {
        id: bar
        objectName: "messageBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: host.inLane ? host.lane.x : 15
        anchors.rightMargin: host.inLane ? host.width - host.lane.x - host.lane.width : 15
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

        // An error bar: a stripe and a warning sign in the kit's error red.
        Rectangle {
            visible: Navigator.messageIsError
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 6
            width: 4
            radius: 2
            color: "#f26b6b"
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

            OrvikIcon {
                id: errorSign
                visible: Navigator.messageIsError
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "warning"
                color: "#f26b6b"
            }
            ParagraphText {
                objectName: "messageText"
                width: row.width - (action.visible ? action.width + row.spacing : 8)
                       - (errorSign.visible ? errorSign.width + row.spacing : 0)
                text: Navigator.message
                color: OrvikColors.background[0]
                font.pixelSize: 14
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
