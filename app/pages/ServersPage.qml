pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import OrvikVpn

// Every server the user can choose, premium ones by subscription and then the free ones, with
// their latency: search, test all or one, pick the fastest, select, refresh, copy or delete a
// subscription, copy, rename or delete a server. The rows are the service's list model, changed
// row by row; everything this screen keeps is the search text and its dialogs.
OrvikScaffold {
    id: page
    objectName: "serversPage"

    // The rows; the service's own list unless a benchmark gives another.
    property var listModel: VpnService.servers
    readonly property alias list: list
    readonly property alias renameDialog: renameDialog

    readonly property bool emptyView: ServerRules.showsEmptyView(VpnService.listedCount, VpnService.refreshingCount)
    readonly property bool testAllEnabled: ServerRules.testAllEnabled(VpnService.pinging, VpnService.listedCount)
    readonly property bool fastestEnabled: ServerRules.fastestEnabled(VpnService.pinging, VpnService.listedCount,
                                                                      VpnService.state)

    // Shared with the callbacks of running work: false once the screen has gone, so that work
    // ending later shows nothing.
    readonly property var _session: ({ open: true })
    property bool _shown: false

    title: qsTrId("servers")

    // Ctrl+F or / finds, as on most desktop lists.
    Shortcut {
        sequences: ["Ctrl+F", "/"]
        enabled: Navigator.currentScreen === "ServersPage" && Navigator.sheet === "" && !page.emptyView
        onActivated: page.focusSearch()
    }
    function focusSearch() {
        field.forceActiveFocus(Qt.ShortcutFocusReason)
        field.selectAll()
    }

    // The list keeps its rows only while a screen shows them.
    Component.onCompleted: {
        listModel.query = ""
        listModel.watch()
    }
    Component.onDestruction: {
        _session.open = false
        // A run in progress takes no further servers; the next visit starts with no search.
        VpnService.cancelPing()
        listModel.query = ""
        listModel.unwatch()
    }

    // Measures what has no good result once the screen is on the window.
    Connections {
        target: page.Window.window
        enabled: !page._shown
        function onFrameSwapped() {
            if (page._shown)
                return
            page._shown = true
            VpnService.autoPing()
        }
    }

    actions: [
        GlassIconButton {
            objectName: "serversAdd"
            tooltip: qsTrId("addServer")
            icon: "add"
            size: 40
            tapAction: () => page.openAddSheet()
        },
        Item { width: 8; height: 1 },
        GlassIconButton {
            objectName: "serversFastest"
            icon: "bolt"
            size: 40
            tooltip: qsTrId("fastest")
            tapAction: page.fastestEnabled ? () => page.fastest() : null
        },
        Item { width: 8; height: 1 },
        GlassIconButton {
            objectName: "serversTestAll"
            icon: "network_check"
            size: 40
            tooltip: qsTrId("pingAll")
            tapAction: page.testAllEnabled ? () => page.testAll() : null
            // While any run is under way the icon gives way to the spinner.
            iconColor: VpnService.pinging ? "transparent" : OrvikColors.text

            Spinner {
                objectName: "serversTestAllSpinner"
                visible: VpnService.pinging
                anchors.centerIn: parent
                width: 16
                height: 16
                stroke: 2
                color: OrvikColors.accent
            }
        }
    ]

    function openAddSheet() {
        Navigator.openSheet("AddConfigSheet", {}, () => {})
    }

    function testAll() {
        if (testAllEnabled)
            VpnService.pingAll([])
    }

    // Tests everything, selects the fastest premium server and says which it was.
    function fastest() {
        if (!fastestEnabled)
            return
        const wasActive = VpnService.state !== 0
        const previousId = VpnService.selectedServer.id ?? ""
        const session = _session
        VpnService.selectFastest().then(result => {
            if (!session.open)
                return
            if (!result.ok) {
                Navigator.showMessage(result.error)
                return
            }
            const chosen = result.server
            if (!chosen.id)
                return
            Navigator.showMessage(ServerRules.fastestMessage(qsTrId("fastest"), { id: chosen.id, name: chosen.name, ping: chosen.ping }, wasActive, previousId,
                                                             qsTrId("reconnectHint")))
        })
    }

    // A tile press: back to the screen below, then select; the hint shows there when that ended
    // a connection.
    function pressServer(serverId: string) {
        if (!ServerRules.tilePressAllowed(VpnService.state))
            return
        // Held here: the screen is gone when the selection answers.
        const navigator = Navigator
        const hint = qsTrId("reconnectHint")
        Navigator.pop()
        VpnService.select(serverId).then(result => {
            if (result.ok && result.ended)
                navigator.showMessage(hint)
        })
    }

    function showActions(serverId: string, name: string) {
        const session = _session
        const properties = {
            serverId: serverId,
            serverName: name,
            premium: VpnService.isPremiumServer(serverId),
            locked: VpnService.isLockedServer(serverId)
        }
        Navigator.openSheet("ServerActionsSheet", properties, result => {
            if (session.open)
                page._act(result, serverId, name)
        })
    }

    function _act(result: var, serverId: string, name: string) {
        if (result === "ping") {
            VpnService.pingAll([serverId])
        } else if (result === "copy") {
            const link = VpnService.serverLink(serverId)
            if (link !== "") {
                Clipboard.setText(link)
                Navigator.queueMessage(qsTrId("copied"))
            }
        } else if (result === "qr") {
            showQrCode(VpnService.serverLink(serverId), name)
        } else if (result === "rename") {
            if (!VpnService.isLockedServer(serverId))
                openRename(serverId, name)
        } else if (result === "delete") {
            if (VpnService.isPremiumServer(serverId))
                VpnService.removeConfig(serverId)
        }
    }

    function openRename(serverId: string, name: string) {
        renameDialog.serverId = serverId
        renameField.text = name
        renameDialog.open()
        renameField.selectAll()
        renameField.forceActiveFocus()
    }

    function refreshSubscription(subscriptionId: string) {
        const session = _session
        VpnService.refreshSubscription(subscriptionId).then(result => {
            if (!session.open)
                return
            if (result.ok)
                VpnService.autoPing()
            else
                Navigator.queueMessage(result.error)
        })
    }

    // The link as a QR code to scan with another device; locked free servers have no link to show.
    function showQrCode(text: string, title: string) {
        if (text !== "")
            Navigator.openSheet("QrCodeSheet", { text: text, title: title })
    }

    function copySubscription(subscriptionId: string) {
        const url = VpnService.subscriptionUrl(subscriptionId)
        if (url === "")
            return
        Clipboard.setText(url)
        Navigator.queueMessage(qsTrId("copied"))
    }

    function deleteSubscription(subscriptionId: string) {
        VpnService.removeSubscription(subscriptionId)
    }

    Item {
        width: parent.width
        height: parent.height

        // Nothing listed and nothing downloading.
        Column {
            objectName: "serversEmpty"
            visible: page.emptyView
            width: parent.width - 64
            x: 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            GlassIconButton {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "key"
                size: 104
                iconColor: OrvikColors.accent
            }
            Item { width: 1; height: 20 }
            ParagraphText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("emptyServersTitle")
                color: OrvikColors.text
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                font.family: Localizer.fontFamily
            }
            Item { width: 1; height: 8 }
            ParagraphText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("emptyServersDesc")
                color: OrvikColors.subText
                font.pixelSize: 14
                font.family: Localizer.fontFamily
            }
            Item { width: 1; height: 24 }
            AccentButton {
                objectName: "serversEmptyAdd"
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "add"
                label: qsTrId("addServer")
                tapAction: () => page.openAddSheet()
            }
        }

        // The search box over the list.
        GlassContainer {
            id: search
            objectName: "serversSearch"
            visible: !page.emptyView
            x: 16
            y: 8
            width: parent.width - 32
            height: Math.max(48, field.implicitHeight + 16)
            radius: 16

            OrvikIcon {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "search"
                color: OrvikColors.subText
            }
            TextInput {
                id: field
                objectName: "serversSearchField"
                x: 14 + 20 + 10
                width: parent.width - x - (clear.visible ? 18 + 24 : 14)
                anchors.verticalCenter: parent.verticalCenter
                color: OrvikColors.text
                selectionColor: OrvikColors.accent
                selectedTextColor: OrvikColors.onAccent
                selectByMouse: true
                clip: true
                font.pixelSize: 15
                font.family: Localizer.fontFamily
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextChanged: page.listModel.query = text
                Keys.onReturnPressed: focus = false
                Keys.onEnterPressed: focus = false
                activeFocusOnTab: true
                Accessible.name: qsTrId("searchHint")
                // Escape clears the search, then leaves the field; only then does it go back.
                Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                Keys.onEscapePressed: {
                    if (length > 0)
                        field.clear()
                    else
                        focus = false
                }
            }
            Text {
                objectName: "serversSearchHint"
                visible: field.length === 0
                x: field.x
                width: field.width
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("searchHint")
                color: OrvikColors.subText
                font.pixelSize: 14
                font.family: Localizer.fontFamily
                elide: Text.ElideRight
            }
            Pressable {
                id: clear
                objectName: "serversSearchClear"
                accessibleName: qsTrId("cancel")
                visible: field.length > 0
                x: parent.width - 12 - 26
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                pressedScale: 0.9
                tapAction: () => field.clear()
                OrvikIcon {
                    x: 4
                    y: 4
                    width: 18
                    height: 18
                    name: "close"
                    color: OrvikColors.subText
                }
            }
        }

        OrvikListView {
            id: list
            objectName: "serversList"
            visible: !page.emptyView
            anchors.top: search.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: page.listModel
            bottomMargin: 16
            // The list holds every row for the keyboard: dragging it puts the keyboard away.
            onMovementStarted: field.focus = false

            delegate: Item {
                id: row
                required property var model
                required property string kind
                required property real gap
                width: list.width
                height: kind === "gap" ? gap : loader.height

                // A list sorted anew hands the rows on screen new values in place: one of
                // another kind gets that kind's component.
                onKindChanged: {
                    if (loader.started)
                        loader.load()
                }

                // Each kind of row is its own component, made when the row scrolls into view; the
                // row object stays the same for the row's life, so its roles reach it live.
                Loader {
                    id: loader
                    x: 16
                    width: row.width - 32
                    // Roles reach a new row one by one: the first load waits for all of them.
                    property bool started: false
                    Component.onCompleted: {
                        started = true
                        load()
                    }
                    function load() {
                        const entry = row.model
                        if (row.kind === "server") {
                            setSource(Qt.resolvedUrl("ServerTile.qml"), {
                                entry: entry,
                                pressAction: () => page.pressServer(entry.serverId),
                                menuAction: () => page.showActions(entry.serverId, entry.name)
                            })
                        } else if (row.kind === "subscription") {
                            setSource(Qt.resolvedUrl("SubscriptionHero.qml"), {
                                entry: entry,
                                refreshAction: () => page.refreshSubscription(entry.subscriptionId),
                                copyAction: () => page.copySubscription(entry.subscriptionId),
                                qrAction: () => page.showQrCode(VpnService.subscriptionUrl(entry.subscriptionId),
                                                                entry.subscriptionName),
                                deleteAction: () => page.deleteSubscription(entry.subscriptionId)
                            })
                        } else if (row.kind === "header") {
                            setSource(Qt.resolvedUrl("ServerSectionHeader.qml"), { title: entry.title })
                        } else if (row.kind === "noResults") {
                            setSource(Qt.resolvedUrl("ServersNoResults.qml"), {})
                        } else {
                            source = ""
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: renameDialog
        objectName: "renameDialog"

        property string serverId

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(380, page.width - 40)
        modal: true
        padding: 22
        topPadding: 8
        font.family: Localizer.fontFamily
        // The barrier behind the dialog dims in both themes.
        Overlay.modal: Rectangle {
            objectName: "renameBarrier"
            color: OrvikColors.isDark ? Qt.rgba(0, 0, 0, 0.6) : Qt.rgba(0, 0, 0, 0.35)
        }
        // The overlay is outside the root view: the field takes the theme from here.
        Material.theme: OrvikColors.isDark ? Material.Dark : Material.Light
        Material.accent: OrvikColors.accent
        Material.foreground: OrvikColors.text

        background: Rectangle {
            radius: 24
            antialiasing: true
            color: OrvikColors.sheet
            border.width: 1
            border.color: OrvikColors.border
        }
        header: Text {
            objectName: "renameTitle"
            leftPadding: 22
            rightPadding: 22
            topPadding: 22
            text: qsTrId("rename")
            color: OrvikColors.text
            font.pixelSize: 18
            font.weight: Font.Bold
            font.family: Localizer.fontFamily
            elide: Text.ElideRight
        }

        Column {
            width: parent.width
            spacing: 6
            Text {
                text: qsTrId("name")
                color: OrvikColors.subText
                font.pixelSize: 13
                font.family: Localizer.fontFamily
            }
            TextField {
                id: renameField
                objectName: "renameField"
                width: parent.width
                color: OrvikColors.text
                font.pixelSize: 15
                font.family: Localizer.fontFamily
                selectByMouse: true
                selectionColor: OrvikColors.accent
                selectedTextColor: OrvikColors.onAccent
                onAccepted: renameDialog.accept()
            }
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            rightPadding: 14
            bottomPadding: 14
            spacing: 4
            DialogTextButton {
                objectName: "renameSave"
                label: qsTrId("save")
                tapAction: () => renameDialog.accept()
            }
            DialogTextButton {
                objectName: "renameCancel"
                label: qsTrId("cancel")
                tapAction: () => renameDialog.reject()
            }
        }

        onAccepted: {
            const name = ServerRules.renameTo(renameField.text)
            if (name !== "")
                VpnService.renameConfig(serverId, name)
        }
    }

    // A dialog's button: its label in the accent colour.
    component DialogTextButton: Pressable {
        id: textButton
        property string label
        accessibleName: label
        width: buttonText.implicitWidth + 28
        height: 44
        pressedScale: 0.97
        Text {
            id: buttonText
            anchors.centerIn: parent
            text: textButton.label
            color: OrvikColors.accent
            font.pixelSize: 15
            font.weight: Font.Bold
            font.family: Localizer.fontFamily
        }
    }
}
