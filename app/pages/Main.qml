import QtQuick
import OrvikVpn

// The module's root. Shows the root view once the stored language and theme are loaded.
Item {
    id: root

    Component.onCompleted: AppEntry.start()

    Loader {
        anchors.fill: parent
        active: AppEntry.ready
        sourceComponent: Placeholder {}
    }
}
