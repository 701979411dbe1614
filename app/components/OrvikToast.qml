import QtQuick
import OrvikVpn

// The toast at the top of the window: a check mark, a title and an optional subtitle on a rounded
// card. It slides down and fades in over 320 ms, closes itself after its display time or at once
// on a tap, plays the entry backwards and then runs its dismiss action. It closes once only.
Item {
    id: toast

    property int serial
    property string title
    property string subtitle
    property int displayMs: Navigator.toastMs
    // Run once the closing animation is over.
    property var dismissAction: null
    // The entry animation, 0 to 1; played backwards to close.
    property real entry
    readonly property bool closing: _closing
    property bool _closing: false
    // The eased entry: ease-out while it opens, ease-in while it closes.
    readonly property real curve: PageCurve.opacity(entry, !_closing)
    readonly property real maximumCardWidth: Math.min(420, width)
    // Room for the texts: padding 10 + 20, the mark 34 and a 12 gap.
    readonly property real textWidth: Math.max(0, maximumCardWidth - 30 - 34 - 12)
    readonly property alias card: card

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.top: parent ? parent.top : undefined
    anchors.leftMargin: 16
    anchors.rightMargin: 16
    anchors.topMargin: 10
    height: card.height

    function close() {
        if (_closing)
            return
        _closing = true
        timer.stop()
        show.stop()
        hide.start()
    }

    NumberAnimation on entry { id: show; from: 0; to: 1; duration: 320 }
    NumberAnimation {
        id: hide
        target: toast; property: "entry"; to: 0; duration: 320
        onFinished: () => {
            if (toast.dismissAction)
                toast.dismissAction()
        }
    }
    Timer {
        id: timer
        interval: toast.displayMs
        running: toast.displayMs > 0
        onTriggered: toast.close()
    }

    Item {
        id: card
        objectName: "toastCard"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: toast.subtitle !== "" ? toast.title + ". " + toast.subtitle : toast.title
        Component.onCompleted: OrvikKit.announce(card)
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(toast.maximumCardWidth, content.implicitWidth + 30)
        height: content.implicitHeight + 20
        opacity: toast.curve
        transform: Translate { y: -0.6 * card.height * (1 - toast.curve) }

        SoftShadow {
            anchors.fill: parent
            kind: "toast"
            radius: 40
        }
        Rectangle {
            objectName: "toastFill"
            anchors.fill: parent
            radius: 40
            antialiasing: true
            color: OrvikColors.sheet
            border.width: 1.2
            border.color: Qt.rgba(OrvikColors.money.r, OrvikColors.money.g, OrvikColors.money.b, 0.45)
        }

        Row {
            id: content
            x: 10
            y: 10
            spacing: 12

            Rectangle {
                objectName: "toastMark"
                width: 34
                height: 34
                radius: 17
                antialiasing: true
                color: OrvikColors.money
                anchors.verticalCenter: parent.verticalCenter

                OrvikIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: "check"
                    color: "white"
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "toastTitle"
                    width: Math.min(implicitWidth, toast.textWidth)
                    // Broken only between Burmese syllables, at spaces and where Latin text allows.
                    text: TextRules.wrapped(toast.title, font, toast.textWidth)
                    color: OrvikColors.text
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    font.family: Localizer.fontFamily
                    lineHeight: Localizer.lineHeight
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "toastSubtitle"
                    width: Math.min(implicitWidth, toast.textWidth)
                    visible: toast.subtitle !== ""
                    text: toast.subtitle
                    color: OrvikColors.subText
                    font.pixelSize: 12
                    font.family: Localizer.fontFamily
                    elide: Text.ElideRight
                }
            }
        }

        TapHandler { onTapped: toast.close() }
    }
}
