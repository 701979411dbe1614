import QtQuick
import QtQuick.Window
import OrvikVpn

// The client's one window. It starts hidden: the host shows it once its first frame is drawn.
Window {
    title: "orvikvpn"
    x: 10
    y: 10
    width: 1280
    height: 720
    visible: false

    Main {
        anchors.fill: parent
    }
}
