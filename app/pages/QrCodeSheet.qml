pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// A server's link or a subscription URL as a QR code, to scan with another device's camera: the
// title, the code on a white card and a hint; a text too long for a code says so instead.
// The panel around it is the sheet host's.
Column {
    id: sheet
    objectName: "qrCodeSheet"

    // What the code holds.
    property string text
    // The server's or the subscription's name.
    property string title

    spacing: 0

    Text {
        objectName: "qrCodeTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        // Broken only between Burmese syllables, at spaces and where Latin text allows.
        text: TextRules.wrapped(sheet.title, font, width)
        color: OrvikColors.text
        font.pixelSize: 18
        font.weight: Font.Bold
        font.family: Localizer.fontFamily
        lineHeight: Localizer.lineHeight
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 16 }

    // Always white: scanners expect dark modules on a light ground, in the dark theme too.
    Rectangle {
        objectName: "qrCodeCard"
        visible: code.drawn
        x: Math.round((parent.width - width) / 2)
        width: Math.round(Math.min(sheet.width, QrCodes.codeSide))
        height: width
        radius: 20
        antialiasing: true
        color: "white"
        // Sets the card off a light sheet.
        border.width: OrvikColors.isDark ? 0 : 1
        border.color: OrvikColors.divider

        QrCode {
            id: code
            objectName: "qrCode"
            x: 8
            y: 8
            width: parent.width - 16
            height: parent.height - 16
            text: sheet.text
        }
    }

    ParagraphText {
        objectName: "qrCodeHint"
        width: parent.width
        topPadding: code.drawn ? 14 : 0
        horizontalAlignment: Text.AlignHCenter
        text: code.drawn ? qsTrId("qrScanHint") : sheet.text !== "" ? qsTrId("qrTooLong") : ""
        color: code.drawn ? OrvikColors.subText : "#f26b6b"
        font.pixelSize: 13
        font.family: Localizer.fontFamily
    }
}
