import QtQuick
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
    readonly property var splashTimings: ScreenRules.splashTimings()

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

        PageStack {
            id: pages
            anchors.fill: parent
            handOverMs: app.splashTimings.handOverMs
        }

        SheetHost { anchors.fill: parent }
        MessageBar {
            anchors.fill: parent
            // The screen on top may keep message bars to a lane of its own.
            readonly property var onTop: pages.currentItem
            lane: onTop && onTop.page && onTop.page.messageLane !== undefined ? onTop.page.messageLane : Qt.rect(0, 0, 0, 0)
        }
        ToastHost { anchors.fill: parent }
    }

    Connections {
        target: Navigator
        function onPageRequested(operation: int, name: string, properties: var) {
            switch (operation) {
            case Navigator.Push:
                pages.push(name, properties, false)
                break
            case Navigator.Replace:
                if (pages.depth === 0)
                    pages.push(name, properties, true)
                else
                    pages.replace(name, properties)
                break
            case Navigator.Pop:
                pages.pop()
                break
            case Navigator.HandOver:
                pages.handOver(name, properties)
                break
            case Navigator.Reset:
                pages.reset(name, properties)
                break
            }
        }
    }

    // Going back, for every screen in one place: the sheet on screen closes first, else the page
    // on top closes the way its own back button closes it, when there is a page to go back to.
    // False when there was nothing to close.
    // Untyped: the frame's page is whichever screen it loaded.
    readonly property var _topFrame: pages.currentItem

    function goBack(): bool {
        if (Navigator.sheet !== "") {
            Navigator.closeSheet()
            return true
        }
        const frame = app._topFrame
        const page = frame ? frame.page : null
        if (!page || pages.busy || page.canClose !== true || typeof page.closeAction !== "function")
            return false
        page.closeAction()
        return true
    }

    // Escape dismisses any modal layer or leaves the screen; Alt+Left and the mouse's back button
    // go back as in a browser. A text field that has a use for Escape claims it first.
    Shortcut {
        objectName: "backShortcut"
        sequences: ["Esc", "Alt+Left", "Back"]
        context: Qt.WindowShortcut
        onActivated: app.goBack()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: app.goBack()
    }

    Component.onCompleted: Navigator.reset(Navigator.firstScreen)
}
