import QtQuick
import OrvikVpn

// Holds one page of the stack and draws it at its place in the page transition.
Item {
    id: frame

    property string pageName
    property var pageProperties: ({})
    // The page's animation: 0 to 1 while it opens, 1 to 0 while it closes.
    property real progress: 1
    property bool opening: true
    // False for a page that only fades in (the first screen's hand-over).
    property bool slides: true
    readonly property alias page: loader.item

    opacity: PageCurve.opacity(progress, opening)
    transform: Translate { x: frame.slides ? PageCurve.shift(frame.progress, frame.opening) * frame.width : 0 }

    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: setSource(Qt.resolvedUrl(frame.pageName + ".qml"), frame.pageProperties)
    }
}
