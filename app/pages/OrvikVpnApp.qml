import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import OrvikVpn

// The root view: the title, the theme and language from AppSettings, the minimum-size guard, the
// page stack with its transitions, and the one sheet host, message bar and toast above it.
Item {
    id: app

    readonly property string title: "ORVIK VPN"
    readonly property string language: AppSettings.locale
    readonly property var supportedLanguages: ["en", "my"]
    readonly property alias pages: pages
    readonly property alias minSize: guard

    // The toolkit's own controls follow the theme, seeded with its accent.
    Material.theme: OrvikColors.isDark ? Material.Dark : Material.Light
    Material.accent: OrvikColors.accent
    Material.primary: OrvikColors.accent
    Material.foreground: OrvikColors.text
    Material.background: OrvikColors.sheet

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: OrvikColors.background[0] }
            GradientStop { position: 1; color: OrvikColors.background[1] }
        }
    }

    MinSizeGuard {
        id: guard
        anchors.fill: parent

        StackView {
            id: pages
            anchors.fill: parent

            // A page fades in while sliding from slightly right of its place and leaves the same
            // way; the page it covers or reveals stays still underneath.
            pushEnter: Transition {
                SequentialAnimation {
                    PropertyAction { property: "opening"; value: true }
                    NumberAnimation { property: "progress"; from: 0; to: 1; duration: PageCurve.duration }
                }
            }
            pushExit: Transition { PauseAnimation { duration: PageCurve.duration } }
            popEnter: Transition {}
            popExit: Transition {
                SequentialAnimation {
                    PropertyAction { property: "opening"; value: false }
                    NumberAnimation { property: "progress"; from: 1; to: 0; duration: PageCurve.duration }
                }
            }
            // The first screen's hand-over: the new page fades in, without sliding, over the
            // one it takes the place of, which goes once the fade is over.
            property bool handingOver: false
            readonly property var handOverTimings: ScreenRules.splashTimings()
            readonly property int handOverMs: handOverTimings.handOverMs
            readonly property Transition handOverEnter: Transition {
                SequentialAnimation {
                    PropertyAction { property: "opening"; value: true }
                    PropertyAction { property: "slides"; value: false }
                    NumberAnimation { property: "progress"; from: 0; to: 1; duration: pages.handOverMs }
                }
            }
            readonly property Transition handOverExit: Transition { PauseAnimation { duration: pages.handOverMs } }
            replaceEnter: handingOver ? handOverEnter : pushEnter
            replaceExit: handingOver ? handOverExit : pushExit
        }

        SheetHost { anchors.fill: parent }
        MessageBar { anchors.fill: parent }
        ToastHost { anchors.fill: parent }
    }

    Component {
        id: frame
        PageFrame {}
    }

    Connections {
        target: Navigator
        function onPageRequested(operation: int, name: string, properties: var) {
            const args = { pageName: name, pageProperties: properties }
            switch (operation) {
            case Navigator.Push:
                pages.push(frame, args)
                break
            case Navigator.Replace:
                if (pages.depth === 0)
                    pages.push(frame, args, StackView.Immediate)
                else
                    pages.replace(frame, args)
                break
            case Navigator.Pop:
                pages.pop()
                break
            case Navigator.HandOver:
                pages.handingOver = true
                pages.replace(null, frame, args)
                pages.handingOver = false
                break
            case Navigator.Reset:
                pages.clear(StackView.Immediate)
                pages.push(frame, args, StackView.Immediate)
                break
            }
        }
    }

    // Escape closes the sheet on screen, as it dismisses any modal layer.
    Shortcut {
        sequence: "Esc"
        enabled: Navigator.sheet !== ""
        onActivated: Navigator.closeSheet()
    }

    Component.onCompleted: Navigator.reset(Navigator.firstScreen)
}
