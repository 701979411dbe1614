import QtQuick
import QtQuick.Window
import OrvikVpn

// The one bottom sheet: modal over the current page with a dimming barrier, in a glass sheet panel
// as tall as its content needs; the sheet's file gives only the content. A tap on the barrier or a downward drag closes it without a result.
Item {
    id: host

    readonly property bool open: Navigator.sheet !== ""
    readonly property alias sheet: loader.item
    // 0 hidden, 1 shown.
    property real shown: 0

    visible: shown > 0 || open

    states: State {
        name: "open"
        when: host.open
        PropertyChanges { target: host; shown: 1 }
    }
    transitions: Transition {
        NumberAnimation { property: "shown"; duration: 250; easing.type: Easing.OutCubic }
    }
    onShownChanged: if (shown === 0 && !open) loader.source = ""

    // The control that had the keyboard focus when the sheet opened gets it back when it closes.
    property Item _returnFocus: null

    Connections {
        target: Navigator
        function onSheetChanged() {
            if (Navigator.sheet !== "") {
                panel.dragOffset = 0
                const window = host.Window.window
                if (!host._returnFocus && window && window.activeFocusItem && !host._inside(window.activeFocusItem))
                    host._returnFocus = window.activeFocusItem
                loader.setSource(Qt.resolvedUrl(Navigator.sheet + ".qml"), Navigator.sheetProperties)
                // The keyboard works in the sheet while it is open (once the host is shown).
                Qt.callLater(() => { if (host.open) panel.forceActiveFocus(Qt.PopupFocusReason) })
            } else {
                const back = host._returnFocus
                host._returnFocus = null
                if (back && back.visible)
                    back.forceActiveFocus(Qt.PopupFocusReason)
            }
        }
    }

    function _inside(item: Item): bool {
        for (let i = item; i; i = i.parent)
            if (i === panel)
                return true
        return false
    }

    // Tab and Shift+Tab go round the sheet's own controls while it is open.
    function _step(forward: bool) {
        const window = host.Window.window
        let next = window ? window.activeFocusItem : null
        for (let i = 0; i < 500 && next; ++i) {
            next = next.nextItemInFocusChain(forward)
            if (next && next !== panel && host._inside(next) && next.activeFocusOnTab) {
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return
            }
        }
    }

    Rectangle {
        objectName: "sheetBarrier"
        anchors.fill: parent
        color: "black"
        opacity: OrvikTheme.sheetBarrierOpacity * host.shown
        MouseArea {
            anchors.fill: parent
            enabled: host.open
            onClicked: Navigator.closeSheet()
        }
    }

    // Under the panel, where the panel is: takes the taps that the sheet's own controls leave, so
    // they do not reach the barrier, and the downward drag that closes the sheet.
    MouseArea {
        x: panel.x
        y: panel.y
        width: panel.width
        height: panel.height

        DragHandler {
            id: drag
            target: null
            xAxis.enabled: false
            onTranslationChanged: panel.dragOffset = Math.max(0, translation.y)
            onActiveChanged: {
                if (active)
                    return
                if (Navigator.sheetDragCloses(panel.dragOffset, panel.height))
                    Navigator.closeSheet()
                else
                    panel.dragOffset = 0
            }
        }
    }

    GlassSheet {
        id: panel
        objectName: "sheetPanel"
        property real dragOffset: 0
        width: Math.min(host.width, OrvikTheme.sheetMaxWidth)
        height: Math.min(host.height, implicitHeight)
        anchors.horizontalCenter: parent.horizontalCenter
        y: host.height - height * host.shown + dragOffset

        Keys.onPressed: event => {
            if (!host.open || (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab))
                return
            event.accepted = true
            host._step(event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier))
        }

        // The sheet's own content, stretched to the panel's width.
        Loader {
            id: loader
            width: parent.width
            height: item ? (item as Item).implicitHeight : 0
        }

        Behavior on dragOffset {
            enabled: !drag.active
            NumberAnimation { duration: 150 }
        }
    }
}
