import QtQuick
import OrvikVpn

// A thin scroll bar along one edge of a Flickable: it shows which part of the content is in view
// and drags the view. Shown while `active` and the content does not fit.
Item {
    id: bar

    required property Flickable flickable
    property int orientation: Qt.Vertical
    property bool active: true
    readonly property bool vertical: orientation === Qt.Vertical
    // Where the view is and how much of the content it shows, as fractions of the content.
    readonly property real position: vertical ? flickable.visibleArea.yPosition : flickable.visibleArea.xPosition
    readonly property real size: vertical ? flickable.visibleArea.heightRatio : flickable.visibleArea.widthRatio
    readonly property bool engaged: grip.containsMouse || grip.pressed

    visible: active && size < 1
    x: vertical ? flickable.x + flickable.width - width : flickable.x
    y: vertical ? flickable.y : flickable.y + flickable.height - height
    width: vertical ? 14 : flickable.width
    height: vertical ? flickable.height : 14

    Rectangle {
        id: thumb
        readonly property real length: Math.max(24, bar.size * (bar.vertical ? bar.height : bar.width))
        readonly property real travel: (bar.vertical ? bar.height : bar.width) - length
        property real thickness: bar.engaged ? 8 : 4
        readonly property real offset: bar.size < 1 ? Math.max(0, Math.min(1, bar.position / (1 - bar.size))) * travel : 0
        x: bar.vertical ? bar.width - thickness - 3 : offset
        y: bar.vertical ? offset : bar.height - thickness - 3
        width: bar.vertical ? thickness : length
        height: bar.vertical ? length : thickness
        radius: thickness / 2
        color: OrvikColors.text
        opacity: bar.engaged ? 0.5 : 0.3

        Behavior on thickness { NumberAnimation { duration: 120 } }
    }

    MouseArea {
        id: grip
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        property real grabbed: 0
        // The thumb follows the pointer from where it was taken; a press beside it jumps there.
        function along(x: real, y: real): real { return bar.vertical ? y : x }
        function scrollTo(offset: real) {
            const fraction = thumb.travel > 0 ? Math.max(0, Math.min(1, offset / thumb.travel)) : 0
            if (bar.vertical)
                bar.flickable.contentY = bar.flickable.originY
                        + fraction * (bar.flickable.contentHeight - bar.flickable.height)
            else
                bar.flickable.contentX = bar.flickable.originX
                        + fraction * (bar.flickable.contentWidth - bar.flickable.width)
        }
        onPressed: mouse => {
            const at = along(mouse.x, mouse.y)
            const inside = at >= thumb.offset && at <= thumb.offset + thumb.length
            grabbed = inside ? at - thumb.offset : thumb.length / 2
            scrollTo(at - grabbed)
        }
        onPositionChanged: mouse => {
            if (pressed)
                scrollTo(along(mouse.x, mouse.y) - grabbed)
        }
    }
}
