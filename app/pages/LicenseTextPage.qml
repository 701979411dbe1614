pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// One component's licence text as the build bundled it, a paragraph per list entry so that long
// texts lay out only what is on screen.
OrvikScaffold {
    id: page

    // The component, as the licence list names it.
    property string licenseId
    readonly property licenseEntry entry: Licenses.entry(page.licenseId)

    objectName: "licenseTextPage"
    title: page.entry.name

    Text {
        id: heading
        x: 14
        width: parent.width - 28
        topPadding: 8
        bottomPadding: 14
        text: page.entry.licence
        color: OrvikColors.accent
        font.pixelSize: 14
        font.weight: Font.DemiBold
        font.family: Localizer.fontFamily
        wrapMode: Text.Wrap
    }

    OrvikListView {
        id: list
        objectName: "licenseText"
        anchors.top: heading.bottom
        width: parent.width
        height: page.height - page.barHeight - heading.height
        clip: true
        leftMargin: 14
        rightMargin: 14
        bottomMargin: 32
        spacing: 12
        model: LegalRules.paragraphs(Licenses.text(page.licenseId))

        delegate: Text {
            required property legalParagraph modelData
            objectName: "licenseParagraph"
            width: list.width - 28
            text: modelData.text
            textFormat: Text.PlainText
            color: OrvikColors.text
            font.pixelSize: 13
            font.family: Localizer.fontFamily
            wrapMode: Text.Wrap
        }
    }
}
