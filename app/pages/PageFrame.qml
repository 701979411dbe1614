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
    readonly property bool moving: motion.running
    // Set when the stack has let go of it, just before it goes.
    property bool discarded: false

    signal opened()
    signal closed()

    // Runs the opening over `duration` ms, sliding or only fading; `opened` when it is in.
    function open(duration: int, slide: bool) {
        opening = true
        slides = slide
        progress = 0
        motion.from = 0
        motion.to = 1
        motion.duration = duration
        motion.restart()
    }

    // Runs the closing the opening's way back, from wherever the opening got to; `closed` when it
    // is out. An opening cut short counts as done.
    function close(duration: int) {
        if (motion.running && opening) {
            motion.stop()
            opened()
        }
        opening = false
        slides = true
        motion.from = progress
        motion.to = 0
        motion.duration = duration
        motion.restart()
    }

    opacity: PageCurve.opacity(progress, opening)
    transform: Translate { x: frame.slides ? PageCurve.shift(frame.progress, frame.opening) * frame.width : 0 }

    NumberAnimation {
        id: motion
        target: frame
        property: "progress"
        onFinished: frame.opening ? frame.opened() : frame.closed()
    }

    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: setSource(Qt.resolvedUrl(frame.pageName + ".qml"), frame.pageProperties)
    }
}
