import QtQuick
import OrvikVpn

// A plain stand-in for the root view: proves the host, the engine and the app library work
// together and that the stored settings are read.
Rectangle {
    id: root

    readonly property bool dark: AppSettings.themeMode !== 1

    color: root.dark ? "#0b1020" : "#f4f6fb"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ORVIK VPN"
            font.pixelSize: 32
            font.bold: true
            color: root.dark ? "#ffffff" : "#101828"
        }
        Text {
            objectName: "settingsLine"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "language " + AppSettings.locale + " · theme " + ["system", "light", "dark"][AppSettings.themeMode]
            font.pixelSize: 14
            color: root.dark ? "#9aa4b2" : "#475467"
        }
    }
}
