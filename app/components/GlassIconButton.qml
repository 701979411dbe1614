import QtQuick
import OrvikVpn

// A round icon button: a glass disc, or an outlined circle. The icon is 0.44 of the size, in the
// text colour, unless a view of its own replaces it.
Pressable {
    id: button

    property string icon
    property real size: 40
    property string tooltip
    // Replaces the icon when set, centred in the button.
    property Component replacement: null
    property bool outlined: false
    property color iconColor: OrvikColors.text
    property bool _hintDismissed: false

    onPressedChanged: {
        if (pressed)
            _hintDismissed = true
    }
    onHoveredChanged: {
        if (!hovered)
            _hintDismissed = false
    }

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    pressedScale: 0.9
    dimWhenDisabled: true
    accessibleName: tooltip
    focusRadius: size / 2

    Loader {
        id: hint
        objectName: "iconButtonHint"
        anchors.fill: parent
        // A press puts the hint away until the pointer leaves: what the button opens is not
        // covered by it.
        active: button.tooltip !== "" && button.hovered && !button._hintDismissed
        source: Qt.resolvedUrl("IconToolTip.qml")
        Binding {
            target: hint.item
            property: "hint"
            value: button.tooltip
            when: hint.item !== null
        }
    }

    GlassContainer {
        objectName: "iconButtonDisc"
        visible: !button.outlined
        width: button.size
        height: button.size
        radius: button.size / 2
    }
    Rectangle {
        objectName: "iconButtonOutline"
        visible: button.outlined
        width: button.size
        height: button.size
        radius: button.size / 2
        color: "transparent"
        border.width: 1.2
        border.color: OrvikKit.headerOutline
        antialiasing: true
    }
    OrvikIcon {
        objectName: "iconButtonIcon"
        visible: !button.replacement
        x: (button.size - width) / 2
        y: (button.size - height) / 2
        width: 0.44 * button.size
        height: width
        name: button.icon
        color: button.iconColor
    }
    Loader {
        anchors.centerIn: parent
        active: !!button.replacement
        sourceComponent: button.replacement
    }
}
