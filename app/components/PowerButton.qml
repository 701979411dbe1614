import QtQuick
import OrvikVpn

// The large round button of the home screen. Its layers show the connection state: a ring in the
// state's colour, an amber tail spinning while busy, and while connected a glint running round
// the ring, ripples leaving the disc, a green glow and a breathing logo with a passing light.
// The loops keep time from the first display on whatever the state; the state only fades layers.
// A loop stands still while nobody can see what it moves.
Pressable {
    id: root

    // The disc's diameter.
    property real diameter: 200
    // Runs on a press; null while the home screen locks its controls (the button is not dimmed).
    property var pressAction: null

    readonly property powerLook look: HomeScreen.powerLook
    readonly property powerGeometry geometry: HomeScreen.powerGeometry(diameter)

    width: geometry.square
    height: geometry.square
    implicitWidth: geometry.square
    implicitHeight: geometry.square
    pressedScale: ring.pressScale
    dimWhenDisabled: false
    focusInset: (geometry.square - diameter) / 2
    focusRadius: diameter / 2
    tapAction: pressAction

    // The loop positions, 0 to 1. A loop moves only while a layer it drives can be seen; paused,
    // it goes on from where it would have been, so no state change restarts it.
    readonly property alias spin: spinLoop.position
    readonly property alias breath: breathLoop.position
    readonly property alias ripple: rippleLoop.position
    readonly property alias shine: shineLoop.position

    PacedLoop { id: spinLoop; duration: ring.spinMs; running: spinner.visible }
    PacedLoop { id: breathLoop; duration: ring.breathMs; alternate: true; running: root.look.logoAlive }
    PacedLoop { id: rippleLoop; duration: ring.rippleMs; running: ripples.visible }
    PacedLoop { id: shineLoop; duration: ring.shineMs; running: glint.visible || reflection.visible }

    Item {
        width: root.geometry.square
        height: root.geometry.square

        PowerButtonLayer {
            id: ripples
            objectName: "powerRipples"
            anchors.fill: parent
            kind: "ripples"
            color: ring.green
            progress: root.ripple
            innerRadius: root.geometry.rippleInner
            opacity: root.look.rippleOpacity
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: ring.rippleFadeMs } }
        }

        PowerButtonLayer {
            objectName: "powerGlow"
            anchors.centerIn: parent
            width: root.diameter + 2 * glowReach
            height: width
            kind: "glow"
            color: ring.green
            opacity: root.look.glow ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: ring.rippleFadeMs } }
        }

        SoftShadow {
            anchors.centerIn: parent
            width: root.diameter
            height: root.diameter
            radius: root.diameter / 2
            strength: ring.discShadowStrength
        }

        Rectangle {
            objectName: "powerDisc"
            anchors.centerIn: parent
            width: root.diameter
            height: root.diameter
            radius: width / 2
            antialiasing: true
            color: OrvikColors.surface
            border.width: 1
            border.color: OrvikColors.border
        }

        PowerButtonLayer {
            id: ring
            objectName: "powerRing"
            anchors.centerIn: parent
            width: root.geometry.arcs
            height: root.geometry.arcs
            kind: "ring"
            color: root.look.ring
            Behavior on color { ColorAnimation { duration: ring.ringColorMs; easing.type: Easing.OutQuad } }
        }

        PowerButtonLayer {
            id: spinner
            objectName: "powerSpinner"
            anchors.centerIn: parent
            width: root.geometry.arcs
            height: root.geometry.arcs
            kind: "spinner"
            color: ring.amber
            rotation: 360 * root.spin
            opacity: root.look.spinnerOpacity
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: ring.spinnerFadeMs } }
        }

        PowerButtonLayer {
            id: glint
            objectName: "powerGlint"
            anchors.centerIn: parent
            width: root.geometry.arcs
            height: root.geometry.arcs
            kind: "glint"
            rotation: 360 * root.shine
            opacity: root.look.glintOpacity
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: ring.glintFadeMs } }
        }

        Item {
            anchors.centerIn: parent
            width: root.geometry.logo
            height: root.geometry.logo
            scale: HomeScreen.logoScale(HomeScreen.connected, root.breath)

            PowerButtonLayer {
                objectName: "powerLogo"
                anchors.fill: parent
                kind: "logo"
            }
            PowerButtonLayer {
                id: reflection
                objectName: "powerReflection"
                anchors.fill: parent
                kind: "reflection"
                progress: root.shine
                visible: root.look.logoAlive
            }
        }
    }
}
