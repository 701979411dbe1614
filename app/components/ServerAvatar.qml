import QtQuick
import OrvikVpn

// A disc with the server's flag, or a globe when its name has none.
Rectangle {
    id: avatar

    property string flag
    property real size: 40

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    antialiasing: true
    color: OrvikKit.avatarDisc

    OrvikIcon {
        objectName: "avatarGlobe"
        visible: avatar.flag === ""
        anchors.centerIn: parent
        width: 0.5 * avatar.size
        height: width
        name: "globe"
        color: OrvikColors.subText
    }
    FlagBadge {
        visible: avatar.flag !== ""
        anchors.centerIn: parent
        flag: avatar.flag
        size: avatar.size
    }
}
