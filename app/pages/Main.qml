import QtQml
import QtQuick
import QtQuick.Window
import OrvikVpn

// The module's root. Shows the root view once the stored language and theme are loaded.
Item {
    id: root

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
        anchors.fill: parent
        active: AppEntry.ready
        sourceComponent: Placeholder {}
    }
}
