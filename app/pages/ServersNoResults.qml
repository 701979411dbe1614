import QtQuick
import OrvikVpn

// What the servers screen's list shows when a search matches nothing.
Column {
    objectName: "serversNoResults"
    topPadding: 48
    spacing: 10

    OrvikIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 44
        height: 44
        name: "search_off"
        color: OrvikColors.subText
    }
    ParagraphText {
        objectName: "serversNoResultsText"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTrId("noResults")
        color: OrvikColors.subText
        font.pixelSize: 14
        font.family: Localizer.fontFamily
    }
}
