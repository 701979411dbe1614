import QtQuick
import OrvikVpn

// The keyboard focus mark of every control: a 2 px line in the accent colour just outside the
// control's shape. Only keyboard focus reaches the kit's controls (a click does not take it), so
// the ring shows where the keyboard is and never after a click.
Rectangle {
    id: ring

    // The control the ring surrounds, and the corner radius of its shape.
    property Item control: parent
    property real controlRadius: 12
    // How far inside the control's box its shape starts (a round button in a larger square).
    property real inset: 0

    objectName: "focusRing"
    visible: !!control && control.activeFocus
    x: inset - 3
    y: inset - 3
    width: control ? control.width - 2 * inset + 6 : 0
    height: control ? control.height - 2 * inset + 6 : 0
    radius: controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: OrvikColors.accent
    antialiasing: true
    z: 100
}
