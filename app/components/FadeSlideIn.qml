import QtQuick

// Lets a piece of a screen appear after a delay: it fades in while rising by `offset` into its
// place. Until then it is invisible but already takes its space.
Item {
    id: root

    default property alias content: holder.data
    property int delay: 0
    property real offset: 18
    // The eased progress of the entry, 0 to 1.
    readonly property real progress: entry.value

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.progress
        transform: Translate { y: root.offset * (1 - root.progress) }
    }

    QtObject {
        id: entry
        property real value: 0
    }

    // A delay of zero still waits for the next turn of the event loop, so the first frame shows
    // the child invisible.
    Timer {
        id: delayTimer
        interval: Math.max(0, root.delay)
        onTriggered: rise.start()
    }

    NumberAnimation {
        id: rise
        target: entry
        property: "value"
        from: 0
        to: 1
        duration: 650
        easing.type: Easing.OutCubic
    }

    Component.onCompleted: delayTimer.start()
}
