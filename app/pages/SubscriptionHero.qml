pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes
import OrvikVpn

// A subscription's card in the servers screen: its name and usage, refresh (or its spinner while
// downloading), a menu to copy its URL or delete it, chips with its server and online counts,
// and the test run's progress or the quota bar.
Item {
    id: hero
    objectName: "subscriptionHero"

    // The list's row: subscriptionId, subscriptionName, usedBytes, totalBytes, usedFraction,
    // expired, daysLeft, serverCount, onlineCount, refreshing, testing.
    property var entry: ({})
    property var refreshAction: null
    property var copyAction: null
    property var deleteAction: null
    property var qrAction: null

    readonly property bool testing: entry?.testing === true
    readonly property string usage: ServerRules.usageText(entry?.usedBytes ?? 0, entry?.totalBytes ?? 0, entry?.expired,
                                                          entry?.daysLeft, qsTrId("unlimited"), qsTrId("expired"),
                                                          qsTrId("daysLeft"))
    readonly property string onlineText: ServerRules.onlineChip(entry?.onlineCount ?? 0, qsTrId("online"))
    readonly property bool barShown: ServerRules.barShown(testing, entry?.totalBytes ?? 0)

    implicitHeight: column.implicitHeight + 32

    // An entry of the card's menu: named "heroMenu_<key>", runs `run` when chosen.
    component HeroMenuItem: MenuItem {
        id: menuItem
        property string key
        property var run: null
        objectName: "heroMenu_" + key
        height: 48
        font.family: Localizer.fontFamily
        onTriggered: {
            const run = menuItem.run
            if (run)
                run()
        }
    }

    SoftShadow {
        anchors.fill: parent
        radius: 22
        strength: 1.3
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: OrvikColors.isDark ? 1 : -1
            strokeColor: Qt.rgba(1, 1, 1, 0.08)
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: hero.width
                y2: hero.height
                GradientStop { position: 0; color: OrvikColors.featured[0] }
                GradientStop { position: 1; color: OrvikColors.featured[1] }
            }
            readonly property real r: 22
            startX: r; startY: 0
            PathLine { x: hero.width - 22; y: 0 }
            PathArc { x: hero.width; y: 22; radiusX: 22; radiusY: 22 }
            PathLine { x: hero.width; y: hero.height - 22 }
            PathArc { x: hero.width - 22; y: hero.height; radiusX: 22; radiusY: 22 }
            PathLine { x: 22; y: hero.height }
            PathArc { x: 0; y: hero.height - 22; radiusX: 22; radiusY: 22 }
            PathLine { x: 0; y: 22 }
            PathArc { x: 22; y: 0; radiusX: 22; radiusY: 22 }
        }
    }

    Column {
        id: column
        x: 16
        y: 16
        width: hero.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(42, titles.implicitHeight)

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 42
                height: 42
                radius: 21
                antialiasing: true
                color: Qt.rgba(1, 1, 1, 0.14)
                OrvikIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: "cloud_done"
                    color: "white"
                }
            }
            Column {
                id: titles
                x: 42 + 12
                width: buttons.x - x - 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "heroName"
                    width: parent.width
                    text: hero.entry?.subscriptionName ?? ""
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    font.family: Localizer.fontFamily
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                ParagraphText {
                    objectName: "heroUsage"
                    width: parent.width
                    text: hero.usage
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 12
                    font.family: Localizer.fontFamily
                }
            }
            Row {
                id: buttons
                x: parent.width - width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0

                Item {
                    width: 40
                    height: 40
                    Spinner {
                        objectName: "heroSpinner"
                        visible: hero.entry?.refreshing === true
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        color: "white"
                    }
                    Pressable {
                        id: refreshButton
                        objectName: "heroRefresh"
                        accessibleName: qsTrId("refresh")
                        visible: hero.entry?.refreshing !== true
                        anchors.fill: parent
                        pressedScale: 0.9
                        tapAction: hero.entry?.refreshing === true ? null : hero.refreshAction
                        IconToolTip {
                            hint: qsTrId("refresh")
                            visible: refreshButton.hovered && !refreshButton.pressed
                        }
                        OrvikIcon {
                            x: 9
                            y: 9
                            width: 22
                            height: 22
                            name: "refresh"
                            color: "white"
                        }
                    }
                }
                Pressable {
                    objectName: "heroMenuButton"
                    accessibleName: qsTrId("menu")
                    width: 40
                    height: 40
                    pressedScale: 0.9
                    tapAction: () => menu.popup()
                    OrvikIcon {
                        x: 9
                        y: 9
                        width: 22
                        height: 22
                        name: "more"
                        color: "white"
                    }
                    Menu {
                        id: menu
                        objectName: "heroMenu"
                        // A pop-up lives in the window's overlay: it takes the theme from here.
                        Material.theme: OrvikColors.isDark ? Material.Dark : Material.Light
                        Material.background: OrvikColors.sheet
                        Material.foreground: OrvikColors.text
                        Material.accent: OrvikColors.accent
                        // The card's menu, in order.
                        HeroMenuItem { key: "copy"; text: qsTrId("copyLink"); run: hero.copyAction }
                        HeroMenuItem { key: "qr"; text: qsTrId("showQrCode"); run: hero.qrAction }
                        HeroMenuItem { key: "delete"; text: qsTrId("delete"); run: hero.deleteAction }
                    }
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 6
            Chip {
                objectName: "heroServersChip"
                icon: "dns"
                text: ServerRules.serversChip(hero.entry?.serverCount ?? 0, qsTrId("servers"))
            }
            Chip {
                objectName: "heroOnlineChip"
                visible: hero.onlineText !== ""
                icon: "check"
                text: hero.onlineText
            }
        }

        Column {
            visible: hero.barShown
            width: parent.width
            spacing: 6
            Text {
                objectName: "heroTesting"
                visible: hero.testing
                width: parent.width
                text: ServerRules.testingLine(qsTrId("testing"), VpnService.pingDone, VpnService.pingTotal)
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pointSize: 11.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                font.family: Localizer.fontFamily
                lineHeight: Localizer.lineHeight
            }
            Rectangle {
                objectName: "heroBar"
                width: parent.width
                height: 4
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.15)
                property real value: ServerRules.barValue(hero.testing, VpnService.pingDone, VpnService.pingTotal,
                                                          hero.entry?.usedFraction ?? 0)
                Behavior on value { NumberAnimation { duration: 400 } }
                Rectangle {
                    width: parent.width * parent.value
                    height: parent.height
                    radius: 4
                    color: "white"
                }
            }
        }
    }

    component Chip: Rectangle {
        id: chip
        property string icon
        property string text
        width: chipRow.implicitWidth + 16
        height: chipRow.implicitHeight + 8
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.12)
        Row {
            id: chipRow
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            OrvikIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                name: chip.icon
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                color: "white"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.family: Localizer.fontFamily
            }
        }
    }
}
