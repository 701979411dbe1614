import QtQuick
import OrvikVpn

// One row of a glass group: icon, label taking the free width, an optional value and, when the
// row can be tapped, a chevron. A tappable row shows an ink highlight and splash while pressed.
// A tappable row takes the keyboard focus on Tab and runs on Space or Enter; a screen reader
// hears its label and value.
Item {
    id: row

    property string icon
    property string label
    property string value
    property var tapAction: null
    property color iconColor: OrvikColors.text
    // The corner radius of the group, so the ink follows the card's rounded corners.
    property real cornerRadius: 20
    readonly property bool tappable: !!tapAction
    readonly property bool pressed: area.pressed

    activeFocusOnTab: true
    enabled: tappable
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: value !== "" ? label + ", " + value : label
    Accessible.focusable: tappable
    Accessible.focused: activeFocus
    Accessible.ignored: !visible
    Accessible.onPressAction: {
        const action = row.tapAction
        if (action)
            action()
    }
    onActiveFocusChanged: if (activeFocus) OrvikKit.reveal(row)

    Keys.onPressed: event => {
        const key = event.key
        if (row.tapAction && (key === Qt.Key_Space || key === Qt.Key_Return || key === Qt.Key_Enter
                              || key === Qt.Key_Select)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                row.tapAction()
        }
    }

    // Inside the row, so neighbouring rows do not cover it.
    FocusRing {
        x: 2
        y: 2
        width: row.width - 4
        height: row.height - 4
        controlRadius: row.Positioner.isFirstItem || row.Positioner.isLastItem ? row.cornerRadius - 2 : 6
    }

    width: parent ? parent.width : implicitWidth
    implicitWidth: 14 + 21 + 17 + labelText.implicitWidth + (valueText.visible ? valueText.implicitWidth : 0)
                   + (chevron.visible ? 4 + 20 : 0) + 14
    implicitHeight: Math.max(21, labelText.implicitHeight, valueText.visible ? valueText.implicitHeight : 0) + 28

    // In a group, the divider in the gap under every row but the last.
    Rectangle {
        objectName: "groupDivider"
        visible: row.Positioner.index >= 0 && !row.Positioner.isLastItem
        x: 52
        y: row.height
        width: Math.max(0, row.width - 52)
        height: 1
        color: OrvikColors.divider
    }

    // The ink, rounded where the row meets the card's corners.
    Item {
        id: ink
        anchors.fill: parent
        clip: true
        visible: row.tappable
        readonly property bool first: row.Positioner.isFirstItem
        readonly property bool last: row.Positioner.isLastItem

        Rectangle {
            objectName: "rowHighlight"
            x: 0
            y: ink.first ? 0 : -row.cornerRadius
            width: parent.width
            height: parent.height + (ink.first ? 0 : row.cornerRadius) + (ink.last ? 0 : row.cornerRadius)
            radius: ink.first || ink.last ? row.cornerRadius : 0
            color: Qt.rgba(OrvikColors.accent.r, OrvikColors.accent.g, OrvikColors.accent.b, 0.04)
            opacity: area.pressed ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
        Rectangle {
            id: splash
            property real grow: 0
            readonly property real reach: Math.hypot(row.width, row.height)
            width: 2 * reach * grow
            height: width
            radius: width / 2
            color: Qt.rgba(OrvikColors.accent.r, OrvikColors.accent.g, OrvikColors.accent.b, 0.06)
            opacity: 0
            property point origin
            x: origin.x - width / 2
            y: origin.y - height / 2
        }
        NumberAnimation {
            id: splashIn
            target: splash; property: "grow"; from: 0; to: 1; duration: 450; easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: splashOut
            target: splash; property: "opacity"; to: 0; duration: 300
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 14

        OrvikIcon {
            objectName: "rowIcon"
            width: 21
            height: 21
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            color: row.iconColor
        }
        Item { width: 17; height: 1 }
        Text {
            id: labelText
            objectName: "rowLabel"
            width: parent.width - 21 - 17 - (valueText.visible ? valueText.width : 0) - (chevron.visible ? 24 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            color: OrvikColors.text
            font.pixelSize: 15
            font.weight: Font.Medium
            font.family: Localizer.fontFamily
            elide: Text.ElideRight
        }
        Text {
            id: valueText
            objectName: "rowValue"
            visible: row.value !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: row.value
            color: OrvikColors.subText
            font.pixelSize: 14
            font.family: Localizer.fontFamily
        }
        Item { visible: chevron.visible; width: 4; height: 1 }
        OrvikIcon {
            id: chevron
            objectName: "rowChevron"
            visible: row.tappable
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            color: Qt.rgba(OrvikColors.subText.r, OrvikColors.subText.g, OrvikColors.subText.b, 0.6)
        }
    }

    MouseArea {
        id: area
        objectName: "rowArea"
        anchors.fill: parent
        enabled: row.tappable
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => {
            splashOut.stop()
            splash.origin = Qt.point(mouse.x, mouse.y)
            splash.opacity = 1
            splashIn.restart()
        }
        onReleased: splashOut.start()
        onCanceled: splashOut.start()
        onClicked: () => {
            if (row.tapAction)
                row.tapAction()
        }
    }
}
