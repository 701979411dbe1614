import QtQml
import QtQuick
import QtQuick.Window
import OrvikVpn

// The module's root. Shows the root view once the stored language and theme are loaded.
Item {
    id: root

    // The root view's title, for the window that shows it. The view is held untyped: naming its
    // type here would load its imports before the first frame.
    readonly property var _view: app.item
    readonly property string title: _view ? _view.title : ""

    Component.onCompleted: AppEntry.start()

    // Closing the window stops the core and restores the user's proxy before the process ends.
    Connections {
        target: root.Window.window
        function onClosing(close: CloseEvent) {
            if (!AppEntry.exitMayProceed())
                close.accepted = false
        }
    }

    // The first frame: the first screen's backdrop as it stands before its intro begins. The root
    // view, its toolkit controls and the first screen load after it, so the window shows without
    // waiting for them; the sky clock is shared, so the stars go on where they were. Made once the
    // stored theme is known, so it does not fade into it.
    Loader {
        objectName: "startBackdrop"
        anchors.fill: parent
        active: AppEntry.ready && app.status !== Loader.Ready
        sourceComponent: OrvikBackground {
            intensity: 1.2
        }
    }

    Loader {
        id: app
        anchors.fill: parent
        active: AppEntry.ready
        asynchronous: true
        // By its address, so the root view's imports are not loaded before the first frame.
        source: Qt.resolvedUrl("OrvikVpnApp.qml")
        // Named once it is whole: whoever finds it by name finds it with its first screen pushed.
        onLoaded: item.objectName = "orvikVpnApp"
    }
}
