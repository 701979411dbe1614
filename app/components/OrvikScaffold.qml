import QtQuick
import QtQuick.Controls.Material
import OrvikVpn

// The frame of a secondary screen: a title bar with a back button when there is a screen to go
// back to, the body at most 640 wide, on the background with stars.
OrvikBackground {
    id: scaffold

    // The toolkit's own controls on the screen (switches, fields, menus, scroll bars) follow the
    // theme, seeded with its accent. Set here rather than on the root view, so that screens
    // without such controls do not load them.
    Material.theme: OrvikColors.isDark ? Material.Dark : Material.Light
    Material.accent: OrvikColors.accent
    Material.primary: OrvikColors.accent
    Material.foreground: OrvikColors.text
    Material.background: OrvikColors.sheet

    property string title
    // Items for the right end of the title bar, before a 10 gap.
    property alias actions: trailing.data
    // Whether there is a screen below to go back to, and what going back does.
    property bool canClose: Navigator.depth > 1
    property var closeAction: () => Navigator.pop()
    default property alias body: bodyBox.content
    readonly property real barHeight: bar.height

    stars: true

    CenteredBar {
        id: bar
        objectName: "scaffoldBar"
        // Above the body, which never draws or takes presses in the bar's place.
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        Item {
            width: parent.width
            // The toolkit's standard title-bar height.
            height: 56

            Item {
                objectName: "scaffoldLeading"
                visible: scaffold.canClose
                width: 56
                height: parent.height

                GlassIconButton {
                    objectName: "scaffoldBack"
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "arrow_back"
                    tooltip: qsTrId("back")
                    size: 40
                    tapAction: scaffold.closeAction
                }
            }
            Text {
                objectName: "scaffoldTitle"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 2 * Math.max(56, trailing.width + 10))
                visible: scaffold.title !== ""
                text: scaffold.title
                color: OrvikColors.text
                font.pixelSize: OrvikTheme.titleSize
                font.weight: Font.Bold
                font.letterSpacing: OrvikTheme.titleLetterSpacing
                font.family: Localizer.fontFamily
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
            }
        }
    }

    ContentWidth {
        id: bodyBox
        objectName: "scaffoldBody"
        clip: true
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
