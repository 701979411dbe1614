import QtQuick
import QtQuick.Window
import OrvikVpn

// The client's one window. It starts hidden: the host shows it once its first frame is drawn.
// Its size and place come from where it was last closed, or fit the screen at the first start.
Window {
    id: appWindow
    title: "orvikvpn"
    visible: false

    DesktopTray {
        objectName: "desktopTray"
        window: appWindow
    }

    WindowPlace {
        objectName: "windowPlace"
        window: appWindow
    }

    Main {
        anchors.fill: parent
    }
}
