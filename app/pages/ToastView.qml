import QtQuick
import OrvikVpn

// One toast: a card at the top that slides down and fades in, closes itself after its time or on
// a tap, and then tells the navigator.
Item {
    id: toast

    property int serial
    property string title
    property string subtitle
    // The entry animation, 0 to 1; played backwards to close.
    property real entry
    property bool closing: false
    // Room for the texts in a card of at most 420 wide: padding 10 + 20, the mark 34 and a 12 gap.
    readonly property real textWidth: Math.min(420, width) - 30 - 34 - 12

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.top: parent ? parent.top : undefined
    anchors.leftMargin: 16
    anchors.rightMargin: 16
    anchors.topMargin: 10
    height: card.height

    function close() {
        if (closing)
            return
        closing = true
        timer.stop()
        show.stop()
        hide.start()
    }

    NumberAnimation on entry { id: show; from: 0; to: 1; duration: 320 }
    NumberAnimation {
        id: hide
        target: toast; property: "entry"; to: 0; duration: 320
        onFinished: Navigator.dismissToast(toast.serial)
    }
    Timer {
        id: timer
        interval: Navigator.toastMs
        running: true
        onTriggered: toast.close()
    }

    Rectangle {
        id: card
        objectName: "toastCard"
        anchors.horizontalCenter: parent.horizontalCenter
        width: content.implicitWidth + 30
        height: content.implicitHeight + 20
        radius: 40
        color: OrvikColors.sheet
        border.width: 1.2
        border.color: Qt.rgba(OrvikColors.money.r, OrvikColors.money.g, OrvikColors.money.b, 0.45)
        opacity: PageCurve.opacity(toast.entry, !toast.closing)
        transform: Translate { y: -0.6 * card.height * (1 - card.opacity) }

        Row {
            id: content
            x: 10
            y: 10
            spacing: 12

            Rectangle {
                width: 34; height: 34; radius: 17
                color: OrvikColors.money
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    anchors.centerIn: parent
                    text: "\u2713"
                    color: "white"
                    font.pixelSize: 20
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "toastTitle"
                    width: Math.min(implicitWidth, toast.textWidth)
                    text: toast.title
                    color: OrvikColors.text
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                }
                Text {
                    width: Math.min(implicitWidth, toast.textWidth)
                    visible: toast.subtitle !== ""
                    text: toast.subtitle
                    color: OrvikColors.subText
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
        }

        TapHandler { onTapped: toast.close() }
    }
}
