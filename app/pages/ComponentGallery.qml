pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// Every component of the kit on one screen, in the active theme and language: for looking at the
// kit while it changes, and for the screens script's pictures. Opens its sample sheet from the
// title bar.
OrvikScaffold {
    id: page

    // The pictures show the back button too.
    canClose: true
    closeAction: () => Navigator.pop()
    title: qsTrId("general")
    actions: [
        ProBadgeButton { objectName: "galleryPro"; tapAction: () => Navigator.showToast(qsTrId("added"), qsTrId("readyToConnect")) },
        Item { width: 8; height: 1 },
        GlassIconButton {
            objectName: "gallerySheetButton"
            icon: "add"
            size: 39
            outlined: true
            tooltip: qsTrId("addServer")
            tapAction: () => Navigator.openSheet("ComponentGallerySheet")
        }
    ]

    // A server as the list shows it: flag, name and protocol.
    component SampleServer: Row {
        id: sampleServer
        property string flag
        property string name
        property string protocol
        spacing: 12
        ServerAvatar { flag: sampleServer.flag; size: 40; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: sampleServer.name
            color: OrvikColors.text
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        Pill { anchors.verticalCenter: parent.verticalCenter; text: sampleServer.protocol; tint: OrvikKit.protocolColor(sampleServer.protocol) }
    }

    OrvikFlickable {
        id: scroller
        width: parent.width
        height: page.height - page.barHeight
        contentHeight: flow.implicitHeight + 40

        Flow {
            id: flow
            x: 12
            width: scroller.width - 24
            spacing: 16
            readonly property real column: width >= 600 ? (width - spacing) / 2 : width

            Column {
                width: flow.column
                spacing: 0

                SectionLabel { text: qsTrId("general") }
                GlassGroup {
                    objectName: "galleryGroup"
                    width: parent.width
                    GlassRow { icon: "language"; label: qsTrId("language"); value: Localizer.languageName(Localizer.language); tapAction: () => {} }
                    GlassRow { icon: "contrast"; label: qsTrId("theme"); value: OrvikColors.isDark ? qsTrId("themeDark") : qsTrId("themeLight"); tapAction: () => {} }
                    GlassRow { icon: "info"; label: qsTrId("about"); iconColor: OrvikColors.accent }
                }
                SectionLabel { text: qsTrId("support") }
                GlassGroup {
                    width: parent.width
                    GlassRow { icon: "send"; label: qsTrId("joinTelegram"); tapAction: () => {} }
                }
                SectionLabel { text: qsTrId("servers") }
                GlassContainer {
                    width: parent.width
                    radius: 20
                    padding: 14

                    Column {
                        width: parent.width
                        spacing: 12

                        SampleServer { flag: "🇸🇬"; name: "🇸🇬 Singapore"; protocol: "VLESS" }
                        SampleServer { flag: "🇩🇪"; name: "🇩🇪 Frankfurt"; protocol: "TROJAN" }
                        SampleServer { flag: ""; name: "Home server"; protocol: "SS" }
                    }
                }
                SectionLabel { text: qsTrId("download") + " · " + qsTrId("upload") }
                GlassContainer {
                    width: parent.width
                    radius: 20
                    padding: 16
                    borderColor: OrvikColors.accent

                    Column {
                        spacing: 6
                        Text {
                            text: OrvikKit.bytes(1536) + "  ·  " + OrvikKit.speed(2048) + "  ·  " + OrvikKit.gb(1610612736) + " GB"
                            color: OrvikColors.text
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                        Text {
                            text: qsTrId("endsOn") + " " + OrvikKit.date(new Date(2026, 2, 5))
                            color: OrvikColors.subText
                            font.pixelSize: 13
                            font.family: Localizer.fontFamily
                            lineHeight: Localizer.lineHeight
                        }
                    }
                }
            }

            Column {
                width: flow.column
                spacing: 14

                SectionLabel { text: qsTrId("connect") }
                Row {
                    spacing: 12
                    GlassIconButton { icon: "menu"; size: 32; anchors.verticalCenter: parent.verticalCenter; tapAction: () => {} }
                    GlassIconButton { icon: "add"; size: 39; outlined: true; anchors.verticalCenter: parent.verticalCenter; tapAction: () => {} }
                    GlassIconButton { icon: "refresh"; size: 40; anchors.verticalCenter: parent.verticalCenter; tapAction: () => {} }
                    GlassIconButton { icon: "power"; size: 58; anchors.verticalCenter: parent.verticalCenter; tapAction: () => {} }
                    GlassIconButton { objectName: "galleryDisabledIcon"; icon: "delete"; size: 40; anchors.verticalCenter: parent.verticalCenter }
                }
                Row {
                    spacing: 16
                    GlassIconButton { icon: "power"; size: 104; tapAction: () => {} }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        ProBadgeButton { tapAction: () => {} }
                        Flow {
                            width: flow.column - 104 - 16
                            spacing: 6
                            Repeater {
                                model: ["VLESS", "VMESS", "TROJAN", "SS", "HY2", "SOCKS"]
                                Pill { required property string modelData; text: modelData; tint: OrvikKit.protocolColor(modelData) }
                            }
                        }
                        Pill { text: qsTrId("freeBadge"); tint: OrvikColors.money }
                    }
                }
                AccentButton {
                    objectName: "galleryAccent"
                    width: parent.width
                    icon: "power"
                    label: qsTrId("connect")
                    tapAction: () => Navigator.showToast(qsTrId("copied"))
                }
                Row {
                    spacing: 12
                    AccentButton { label: qsTrId("save"); tapAction: () => {} }
                    AccentButton { objectName: "galleryDisabledAccent"; label: qsTrId("cancel") }
                }
                Row {
                    spacing: 14
                    ServerAvatar { flag: "🇸🇬"; size: 58 }
                    ServerAvatar { flag: "🇯🇵"; size: 58 }
                    ServerAvatar { size: 58 }
                    FlagBadge { flag: "🇸🇬"; size: 58; anchors.verticalCenter: parent.verticalCenter }
                }
                GlassContainer {
                    width: parent.width
                    radius: 24
                    padding: 18

                    Column {
                        spacing: 16
                        Repeater {
                            model: [0.0, 0.2, 0.6]
                            OrvikWordmark {
                                required property real modelData
                                running: false
                                progress: modelData
                                size: 28
                                reflection: true
                                baseColor: OrvikKit.wordmarkBase
                                endColor: OrvikKit.wordmarkEnd
                                highlightColor: OrvikKit.wordmarkHighlight
                                reflectionOpacity: OrvikKit.reflectionOpacity
                            }
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: sample.height + 30

                    OrvikToast {
                        id: sample
                        objectName: "galleryToast"
                        anchors.leftMargin: 0
                        anchors.rightMargin: 0
                        displayMs: 0
                        title: qsTrId("added")
                        subtitle: qsTrId("readyToConnect")
                    }
                }
            }
        }
    }
}
