import QtQuick
import OrvikVpn

// Press feedback for anything tappable: the content shrinks while pressed, a control without
// actions is dimmed and ignores the pointer. A tap runs tapAction, a long press longPressAction,
// a secondary (right) click secondaryAction.
Item {
    id: root

    default property alias content: holder.data
    property var tapAction: null
    property var longPressAction: null
    property var secondaryAction: null
    property real pressedScale: 0.97
    property bool dimWhenDisabled: true
    // A long press after this time, as on touch screens.
    property int longPressMs: 500

    readonly property bool interactive: !!tapAction || !!longPressAction || !!secondaryAction
    readonly property bool pressed: _pressed
    readonly property bool hovered: area.containsMouse
    property bool _pressed: false

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: OrvikKit.pressOpacity(interactive, dimWhenDisabled)

    Behavior on opacity { NumberAnimation { duration: OrvikKit.dimMs } }

    function _setPressed(value: bool) {
        if (interactive && value !== _pressed)
            _pressed = value
    }

    Item {
        id: holder
        anchors.fill: parent
        transformOrigin: Item.Center
        scale: OrvikKit.pressScale(root.interactive, root._pressed, root.pressedScale)

        Behavior on scale { NumberAnimation { duration: OrvikKit.pressMs; easing.type: Easing.OutQuad } }
    }

    MouseArea {
        id: area
        objectName: "pressArea"
        anchors.fill: parent
        enabled: root.interactive
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: root.secondaryAction ? (Qt.LeftButton | Qt.RightButton) : Qt.LeftButton
        pressAndHoldInterval: root.longPressMs

        onPressed: root._setPressed(true)
        onReleased: root._setPressed(false)
        onCanceled: root._setPressed(false)
        onPressAndHold: mouse => {
            if (mouse.button === Qt.LeftButton && root.longPressAction)
                root.longPressAction()
            else
                mouse.accepted = false // a plain tap still counts
        }
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                if (root.secondaryAction)
                    root.secondaryAction()
            } else if (root.tapAction) {
                root.tapAction()
            }
        }
    }
}
