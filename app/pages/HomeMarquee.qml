pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import OrvikVpn

// One line of text scrolling left without end at a steady speed: enough copies, each followed by
// the gap, to fill the strip while the row moves by one copy per loop; both ends fade out.
Item {
    id: root

    property string text
    property color color: OrvikColors.text
    property real pixelSize: 12.5
    property int weight: Font.DemiBold
    // Runs on a press.
    property var tapAction: null

    readonly property real textWidth: measure.advanceWidth
    readonly property real cycle: textWidth + gap
    readonly property real gap: HomeScreen.marqueeGap
    readonly property alias position: loop.position

    // The line's own height, which Burmese makes far taller than the strip.
    FontMetrics {
        id: lineMetrics
        font: measure.font
    }
    readonly property real overhang: HomeScreen.marqueeOverhang(lineMetrics.height, height)

    TextMetrics {
        id: measure
        text: root.text
        font.family: Localizer.fontFamily
        font.pointSize: root.pixelSize * 72 / (Screen.logicalPixelDensity * 25.4)
        font.weight: root.weight
    }

    // A new width sets the loop's time again and starts it over.
    onCycleChanged: loop.restart()
    PacedLoop {
        id: loop
        duration: HomeScreen.marqueePeriodMs(root.textWidth)
    }

    // Clipped at the strip's ends only: the line may stand out above and below it.
    Item {
        id: strip
        y: -root.overhang
        width: root.width
        height: root.height + 2 * root.overhang
        clip: true

        Row {
            x: -root.position * root.cycle
            height: parent.height
            Repeater {
                model: HomeScreen.marqueeCopies(root.width, root.textWidth)
                Text {
                    width: root.cycle
                    height: strip.height
                    verticalAlignment: Text.AlignVCenter
                    text: root.text
                    color: root.color
                    font.family: Localizer.fontFamily
                    font.pointSize: root.pixelSize * 72 / (Screen.logicalPixelDensity * 25.4)
                    font.weight: root.weight
                }
            }
        }
    }

    // The fading ends: what lies behind the strip (edgeColor) laid over its first and last 8 %.
    Rectangle {
        anchors.fill: strip
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.edgeColor }
            GradientStop { position: 0.08; color: Qt.rgba(root.edgeColor.r, root.edgeColor.g, root.edgeColor.b, 0) }
            GradientStop { position: 0.92; color: Qt.rgba(root.edgeColor.r, root.edgeColor.g, root.edgeColor.b, 0) }
            GradientStop { position: 1; color: root.edgeColor }
        }
    }
    // What lies behind the strip, for the fade.
    property color edgeColor: "transparent"

    Pressable {
        anchors.fill: parent
        pressedScale: 1
        dimWhenDisabled: false
        tapAction: root.tapAction
        accessibleName: root.text
    }
}
