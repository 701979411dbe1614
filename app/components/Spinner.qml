import QtQuick
import OrvikVpn

// A turning arc: the busy mark of buttons, rows and cards.
Item {
    id: spinner

    property color color: OrvikColors.accent
    property real stroke: 2
    property bool running: visible

    implicitWidth: 16
    implicitHeight: 16

    onColorChanged: canvas.requestPaint()
    onStrokeChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = spinner.stroke
            ctx.lineCap = "round"
            ctx.strokeStyle = spinner.color
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, Math.max(0, Math.min(width, height) / 2 - spinner.stroke), 0, 1.5 * Math.PI)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            running: spinner.running
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
