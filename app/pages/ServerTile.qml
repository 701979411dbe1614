import QtQuick
import OrvikVpn

// One server in the servers screen's list: flag, name over its protocol, the latency label over the
// selection mark. A press selects; a long press or a right click opens the server's actions.
Item {
    id: tile
    objectName: "serverTile"

    // The list's row: serverId, name, protocol, ping, pending, selected, subscriptionId.
    property var entry: ({})
    property var pressAction: null
    property var menuAction: null

    readonly property string serverId: entry?.serverId ?? ""
    readonly property string flag: ServerRules.tileFlag(entry?.name ?? "", !!entry?.subscriptionId)
    readonly property serverLatency label: ServerRules.latencyLabel(entry?.pending === true, entry?.ping)
    // What the label shows; a change fades the new label in.
    readonly property string labelKey: label.kind + ":" + (entry?.ping ?? "")

    implicitHeight: card.height + 8

    onLabelKeyChanged: labelFade.restart()

    Pressable {
        id: card
        objectName: "serverTileCard"
        accessibleName: (tile.entry?.name ?? "") + ", " + tile.label.text
        y: 4
        width: tile.width
        height: Math.max(42, nameColumn.implicitHeight, right.implicitHeight) + 24
        pressedScale: 0.97
        tapAction: tile.pressAction
        longPressAction: tile.menuAction
        secondaryAction: tile.menuAction

        GlassContainer {
            width: card.width
            height: card.height
            radius: 18
            borderColor: tile.entry?.selected === true ? OrvikColors.accent : null

            OrvikIcon {
                id: flagImage
                objectName: "tileFlagImage"
                visible: OrvikKit.flagCode(tile.flag) === "SG"
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 42
                height: 42
                radius: 21
                source: visible ? "qrc:/OrvikVpn/assets/flags/sg.png" : ""
            }
            // A hairline round the flag, so that its white half keeps its edge on a light tile.
            Rectangle {
                objectName: "tileFlagOutline"
                visible: flagImage.visible
                anchors.fill: flagImage
                anchors.margins: -0.5
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(OrvikColors.subText.r, OrvikColors.subText.g, OrvikColors.subText.b, 0.45)
                antialiasing: true
            }
            ServerAvatar {
                visible: OrvikKit.flagCode(tile.flag) !== "SG"
                x: 15
                anchors.verticalCenter: parent.verticalCenter
                flag: tile.flag
                size: 40
            }

            Column {
                id: nameColumn
                x: 14 + 42 + 12
                width: right.x - x - 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5

                Text {
                    objectName: "tileName"
                    width: parent.width
                    text: tile.entry?.name ?? ""
                    color: OrvikColors.text
                    font.pixelSize: 15
                    font.weight: tile.entry?.selected === true ? Font.ExtraBold : Font.DemiBold
                    // A name in Latin letters keeps the Latin font's height in Burmese too.
                    font.family: Localizer.familyFor(text)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Pill {
                    text: tile.entry?.protocol ?? ""
                    tint: OrvikKit.protocolColor(tile.entry?.protocol ?? "")
                }
            }

            Column {
                id: right
                x: parent.width - width - 14
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(20, latency.implicitWidth)
                spacing: 6

                Item {
                    id: latency
                    objectName: "tileLatency"
                    anchors.right: parent.right
                    implicitWidth: tile.label.kind === ServerRules.Measured ? measured.implicitWidth
                                 : tile.label.kind === ServerRules.Failed ? failed.implicitWidth
                                 : tile.label.kind === ServerRules.Untested ? untested.implicitWidth : 14
                    width: implicitWidth
                    height: 16
                    // The label's text as shown, for tests.
                    readonly property string shown: tile.label.kind === ServerRules.Measured ? tile.label.text
                                                  : tile.label.kind === ServerRules.Failed ? failed.text
                                                  : tile.label.kind === ServerRules.Untested ? untested.text : "…"

                    NumberAnimation {
                        id: labelFade
                        target: latency
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 250
                    }

                    Spinner {
                        objectName: "tileSpinner"
                        visible: tile.label.kind === ServerRules.Spinner
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        stroke: 1.6
                        color: OrvikColors.subText
                    }
                    Text {
                        id: untested
                        visible: tile.label.kind === ServerRules.Untested
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "—"
                        color: OrvikColors.subText
                        font.pixelSize: 13
                    }
                    Text {
                        id: failed
                        visible: tile.label.kind === ServerRules.Failed
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("timeout")
                        color: "#f26b6b"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        font.family: Localizer.fontFamily
                    }
                    Row {
                        id: measured
                        visible: tile.label.kind === ServerRules.Measured
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: tile.label.hasColor ? tile.label.color : "transparent"
                        }
                        Text {
                            text: tile.label.text
                            color: tile.label.hasColor ? tile.label.color : OrvikColors.subText
                            font.pixelSize: 13
                            font.weight: Font.Bold
                        }
                    }
                }

                // The selection mark.
                Rectangle {
                    objectName: "tileRadio"
                    anchors.right: parent.right
                    width: 20
                    height: 20
                    radius: 10
                    antialiasing: true
                    color: "transparent"
                    border.width: 2
                    border.color: tile.entry?.selected === true ? OrvikColors.accent : OrvikColors.subText

                    Rectangle {
                        visible: tile.entry?.selected === true
                        anchors.centerIn: parent
                        width: 10
                        height: 10
                        radius: 5
                        antialiasing: true
                        color: OrvikColors.accent
                    }
                }
            }
        }
    }
}
