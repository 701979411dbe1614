import QtQuick
import OrvikVpn

// Press feedback for anything tappable: the content shrinks while pressed, a control without
// actions is dimmed and ignores the pointer. A tap runs tapAction, a long press longPressAction,
// a secondary (right) click secondaryAction.
//
// From the keyboard a control with actions takes focus on Tab, in the order the screen reads,
// shows the focus ring, and Space or Enter taps it; the context-menu key (or Shift+F10) does
// what a secondary click or a long press does. A screen reader finds it as a button named
// accessibleName.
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
    // What a screen reader says for the control: the text it shows, or an icon button's tooltip.
    property string accessibleName
    property int accessibleRole: Accessible.Button
    // The corner radius of the control's shape, which the focus ring follows.
    property real focusRadius: 12
    property real focusInset: 0

    readonly property bool interactive: !!tapAction || !!longPressAction || !!secondaryAction
    readonly property bool pressed: _pressed
    readonly property bool hovered: area.containsMouse
    property bool _pressed: false

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: OrvikKit.pressOpacity(interactive, dimWhenDisabled)

    Behavior on opacity { NumberAnimation { duration: OrvikKit.dimMs } }

    // A control without actions is out of the Tab order and disabled for assistive tools.
    activeFocusOnTab: true
    enabled: interactive
    Accessible.role: accessibleRole
    Accessible.name: accessibleName
    Accessible.focusable: interactive
    Accessible.focused: activeFocus
    Accessible.ignored: !visible || (!interactive && accessibleName === "")
    Accessible.onPressAction: root.tap()
    onActiveFocusChanged: if (activeFocus) OrvikKit.reveal(root)

    // What a tap does, also for the keyboard and assistive tools.
    function tap() {
        const action = root.tapAction
        if (action)
            action()
    }

    Keys.onPressed: event => {
        const key = event.key
        if (key === Qt.Key_Space || key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Select) {
            if (!root.tapAction)
                return
            event.accepted = true
            if (!event.isAutoRepeat)
                root.tap()
        } else if (key === Qt.Key_Menu || (key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            const other = root.secondaryAction || root.longPressAction
            if (!other)
                return
            event.accepted = true
            other()
        }
    }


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
            } else {
                root.tap()
            }
        }
    }

    // After the content, so that the content stays the first child.
    FocusRing { controlRadius: root.focusRadius; inset: root.focusInset }
}
