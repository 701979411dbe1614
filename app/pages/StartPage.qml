import QtQuick
import OrvikVpn

// The first screen until the splash screen arrives: the product name on the theme's background and
// the stored language and theme, which show that the settings were read. It starts nothing.
Item {
    id: page

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: OrvikColors.background[0] }
            GradientStop { position: 1; color: OrvikColors.background[1] }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 14

        Text {
            objectName: "startTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ORVIK VPN"
            color: OrvikColors.text
            font.pixelSize: 34
            font.weight: Font.Bold
            font.letterSpacing: 2
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 4
            radius: 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: OrvikColors.accentGradient[0] }
                GradientStop { position: 1; color: OrvikColors.accentGradient[1] }
            }
        }
        Text {
            objectName: "settingsLine"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "language " + AppSettings.locale + " · theme " + ["system", "light", "dark"][AppSettings.themeMode]
            color: OrvikColors.subText
            font.pixelSize: 14
        }
    }
}
