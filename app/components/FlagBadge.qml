import QtQuick
import OrvikVpn

// A server's flag: the Singapore flag as a picture, any other flag as its two letters, and text
// that is no flag as it is.
Item {
    id: badge

    property string flag
    property real size: 40
    readonly property string code: OrvikKit.flagCode(flag)
    readonly property bool showsPicture: code === "SG" && picture.loaded

    implicitWidth: showsPicture ? picture.width : label.implicitWidth
    implicitHeight: showsPicture ? picture.height : label.implicitHeight

    OrvikIcon {
        id: picture
        objectName: "flagPicture"
        anchors.centerIn: parent
        visible: badge.showsPicture
        width: 0.62 * badge.size
        height: width * 2 / 3
        radius: 3
        source: badge.code === "SG" ? "qrc:/OrvikVpn/assets/flags/sg.png" : ""
    }
    // A hairline round the picture, so that its white half keeps its edge on a light disc.
    Rectangle {
        objectName: "flagOutline"
        visible: picture.visible
        anchors.fill: picture
        anchors.margins: -0.5
        radius: picture.radius + 0.5
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(OrvikColors.subText.r, OrvikColors.subText.g, OrvikColors.subText.b, 0.45)
        antialiasing: true
    }
    Text {
        id: label
        objectName: "flagText"
        anchors.centerIn: parent
        visible: !badge.showsPicture
        text: badge.code !== "" ? badge.code : badge.flag
        color: OrvikColors.subText
        font.pixelSize: badge.code !== "" ? 0.3 * badge.size : 0.5 * badge.size
        font.weight: badge.code !== "" ? Font.ExtraBold : Font.Normal
        font.letterSpacing: badge.code !== "" ? 0.5 : 0
    }
}
