import QtQml
import QtQuick
import QtQuick.Window
import OrvikVpn

// The module's root. Shows the root view once the stored language and theme are loaded.
Item {
    id: root

    // The root view's title, for the window that shows it.
    readonly property string title: app.item ? (app.item as OrvikVpnApp).title : ""

    Component.onCompleted: AppEntry.start()

    // Closing the window stops the core and restores the user's proxy before the process ends.
    Connections {
        target: root.Window.window
        function onClosing(close) {
            if (!AppEntry.exitMayProceed())
                close.accepted = false
        }
    }

    Loader {
        id: app
        anchors.fill: parent
        active: AppEntry.ready
        sourceComponent: OrvikVpnApp { objectName: "orvikVpnApp" }
    }
}
