pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// Every component the client ships or runs, under the application's name and version; each
// opens its licence text.
OrvikScaffold {
    id: page

    readonly property bool burmese: Localizer.language === "my"

    objectName: "licenseBrowserPage"
    title: page.burmese ? "လိုင်စင်များ" : "Licenses"

    Column {
        id: heading
        x: 10
        width: parent.width - 20
        bottomPadding: 18

        Text {
            objectName: "licenseBrowserName"
            width: parent.width
            topPadding: 12
            text: "ORVIK VPN"
            color: OrvikColors.text
            font.pixelSize: 24
            font.weight: Font.Bold
            font.family: Localizer.fontFamily
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            objectName: "licenseBrowserVersion"
            width: parent.width
            topPadding: 4
            text: LegalRules.version
            color: OrvikColors.subText
            font.pixelSize: 14
            font.family: Localizer.fontFamily
            horizontalAlignment: Text.AlignHCenter
        }
    }

    OrvikListView {
        id: list
        objectName: "licenseList"
        anchors.top: heading.bottom
        width: parent.width
        height: page.height - page.barHeight - heading.height
        clip: true
        leftMargin: 10
        rightMargin: 10
        bottomMargin: 32
        model: Licenses.entries

        delegate: Item {
            id: row
            required property licenseEntry modelData
            required property int index
            objectName: "licenseEntry"
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus) OrvikKit.reveal(row)
            Accessible.role: Accessible.Button
            Accessible.name: row.modelData.name + ", " + row.modelData.licence
            Accessible.onPressAction: Navigator.push("LicenseTextPage", { licenseId: row.modelData.id })
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    event.accepted = true
                    Navigator.push("LicenseTextPage", { licenseId: row.modelData.id })
                }
            }
            FocusRing { x: 2; y: 2; width: row.width - 4; height: row.height - 4; controlRadius: 12 }
            width: list.width - 20
            height: texts.height + 24

            Rectangle {
                anchors.fill: parent
                radius: 14
                color: area.pressed ? Qt.rgba(OrvikColors.accent.r, OrvikColors.accent.g, OrvikColors.accent.b, 0.08)
                                    : "transparent"
            }
            Column {
                id: texts
                x: 14
                y: 12
                width: parent.width - 14 - 14 - 24

                ParagraphText {
                    objectName: "licenseEntryName"
                    width: parent.width
                    text: row.modelData.name
                    color: OrvikColors.text
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    font.family: Localizer.familyFor(text)
                }
                ParagraphText {
                    width: parent.width
                    text: row.modelData.licence
                    color: OrvikColors.subText
                    font.pixelSize: 13
                    font.family: Localizer.familyFor(text)
                }
            }
            OrvikIcon {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "chevron_right"
                color: OrvikColors.subText
            }
            Rectangle {
                visible: row.index > 0
                x: 14
                width: parent.width - 28
                height: 1
                color: OrvikColors.divider
            }
            MouseArea {
                id: area
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Navigator.push("LicenseTextPage", { licenseId: row.modelData.id })
            }
        }
    }
}
