pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import OrvikVpn

// The main screen: the connection state with the power button and the connect pill, the session
// timer, the rates and latency, the selected server and the plan banner. Everything it shows is
// read from the service at each notification; its own state is the controls' lock, the live
// latency test and the bars it shows.
Item {
    id: page
    objectName: "homePage"

    // The last live latency result (null: none; -1: failed) and whether a test runs.
    readonly property var livePing: HomeScreen.livePing
    readonly property bool pinging: HomeScreen.liveTesting
    // Work that finishes after the screen has gone changes nothing.
    property bool alive: true

    readonly property homeLayout layout: HomeScreen.layout(width, height, HomeScreen.freeSelected)
    readonly property bool locked: lock.locked
    // Message bars run under the right column in the wide layout, clear of the connect controls.
    readonly property rect messageLane: layout.messageLane

    Component.onDestruction: alive = false

    HomeControlLock {
        id: lock
        state: VpnService.state
    }

    Connections {
        target: HomeScreen
        function onBarRaised(bar: homeBar) { page._showBar(bar) }
        // The bar about a server that does not answer comes and goes with its cause.
        function onTunnelBarChanged() {
            const tunnel = HomeScreen.tunnelBar
            if (tunnel.text === "")
                Navigator.hideTagged(tunnel.tag)
            else
                page._showBar(tunnel)
        }
    }

    function _showBar(bar: homeBar) {
        if (bar.extendsSession)
            Navigator.showActionMessage(bar.text, bar.action, () => VpnService.extendSession())
        else if (bar.error)
            Navigator.showErrorMessage(bar.text, bar.action, () => Clipboard.copy(bar.copyText), bar.tag)
        else
            Navigator.showMessage(bar.text)
    }

    // A press of the power button or the connect pill.
    function toggle() {
        if (!lock.press())
            return
        if (!VpnService.hasSelection) {
            openAddSheet(added => {
                if (added === true && page.alive)
                    page._runToggle()
            })
            return
        }
        _runToggle()
    }

    function _runToggle() {
        const warning = HomeScreen.planWarning()
        if (warning !== "")
            Navigator.showMessage(warning)
        HomeScreen.forgetLivePing()
        VpnService.toggle().then(result => {
            if (page.alive && !result.ok)
                Navigator.showMessage(result.error)
        })
    }

    // The add-server sheet; `onClosed` gets true when the user added something.
    function openAddSheet(onClosed: var) {
        // The navigator refuses a sheet it does not know, and then nothing opens.
        Navigator.openSheet("AddConfigSheet", {}, onClosed ?? (() => {}))
    }

    // The servers screen; an unknown name opens nothing.
    function openServers() {
        Navigator.push("ServersPage")
    }

    function openPremium() {
        Navigator.push("PremiumPage")
    }

    function openMenu() {
        Navigator.push("MenuPage")
    }

    function testLivePing() {
        HomeScreen.testLivePing()
    }

    OrvikBackground {
        anchors.fill: parent
        stars: true
    }

    // Narrow: one centred column, scrolling when the window is shorter than it.
        OrvikFlickable {
            id: scroller
            objectName: "homeNarrow"
            anchors.fill: parent
            visible: !page.layout.wide
            contentHeight: column.height
            readonly property real side: page.layout.sidePadding
            readonly property real columnWidth: width - 2 * side
            // What the items need without the power button and the flexible gaps; the button
            // takes what the column can give it, the rest is shared by the two gaps.
            readonly property real others: topBar.height + banner.height + status.height
                + pill.height + notice.height + stats.height + cardGap.height + server.height
                + column.topPadding + column.bottomPadding
            readonly property real powerDiameter: HomeScreen.narrowPowerDiameter(page.width, page.height,
                                                                                 HomeScreen.freeSelected, others)
            readonly property real flexGap: HomeScreen.flexGap(page.height, others + power.height)

            Column {
                id: column
                x: scroller.side
                width: scroller.columnWidth
                topPadding: page.layout.topPadding
                bottomPadding: page.layout.bottomPadding

                FadeSlideIn {
                    id: topBar
                    delay: HomeScreen.entrances.topBar
                    width: parent.width
                    height: page.layout.topBarHeight
                    TopBar { width: topBar.width; height: topBar.height }
                }
                FadeSlideIn {
                    id: banner
                    delay: HomeScreen.entrances.banner
                    width: parent.width
                    height: bannerItem.implicitHeight
                    HomeBanner { id: bannerItem; width: banner.width; addAction: () => page.openAddSheet(null) }
                }
                Item { width: 1; height: scroller.flexGap }
                FadeSlideIn {
                    id: power
                    delay: HomeScreen.entrances.powerButton
                    offset: 0
                    width: parent.width
                    height: powerItem.height
                    HomePowerButton {
                        id: powerItem
                        anchors.horizontalCenter: parent.horizontalCenter
                        diameter: scroller.powerDiameter
                    }
                }
                FadeSlideIn {
                    id: status
                    delay: HomeScreen.entrances.status
                    width: parent.width
                    height: statusItem.implicitHeight
                    StatusBlock { id: statusItem; width: status.width }
                }
                FadeSlideIn {
                    id: pill
                    delay: HomeScreen.entrances.connectPill
                    width: parent.width
                    height: 52 + 16
                    ConnectPill { y: 12; anchors.horizontalCenter: parent.horizontalCenter }
                }
                FreeNotice { id: notice; width: parent.width }
                Item { width: 1; height: scroller.flexGap }
                FadeSlideIn {
                    id: stats
                    delay: HomeScreen.entrances.statsCard
                    width: parent.width
                    height: statsItem.implicitHeight
                    StatsCard { id: statsItem; width: stats.width }
                }
                Item { id: cardGap; width: 1; height: page.layout.cardGap }
                FadeSlideIn {
                    id: server
                    delay: HomeScreen.entrances.serverCard
                    width: parent.width
                    height: serverItem.implicitHeight
                    ServerCard { id: serverItem; width: server.width }
                }
            }
        }

        // A column taller than the window shows that there is more below.
        OrvikScrollBar { z: 1; flickable: scroller; active: scroller.visible }

        Item {
            objectName: "homeWide"
            anchors.fill: parent
            visible: page.layout.wide

            TopBar {
                id: bar
                x: page.layout.content.x
                y: 14
                width: page.layout.content.width
                height: page.layout.topBarHeight
            }

            // Two columns, flex 5 and 4, 32 apart, each centred and scrolling on its own.
            Item {
                id: row
                y: bar.y + bar.height
                width: parent.width
                height: parent.height - y - 20

                OrvikScrollBar { z: 1; flickable: wideLeft }
                OrvikScrollBar { z: 1; flickable: wideRight }
                OrvikFlickable {
                    id: wideLeft
                    objectName: "homeWideLeft"
                    x: page.layout.left.x
                    width: page.layout.left.width
                    height: row.height
                    contentHeight: Math.max(height, left.height)
                    Column {
                        id: left
                        width: parent.width
                        y: Math.max(0, (row.height - height) / 2)
                        HomePowerButton {
                            anchors.horizontalCenter: parent.horizontalCenter
                            diameter: page.layout.powerDiameter
                        }
                        StatusBlock { width: left.width }
                        Item { width: 1; height: 16 }
                        ConnectPill { anchors.horizontalCenter: parent.horizontalCenter }
                        Item { width: 1; height: 12 }
                        FreeNotice { width: left.width }
                    }
                }
                OrvikFlickable {
                    id: wideRight
                    objectName: "homeWideRight"
                    x: page.layout.right.x
                    width: page.layout.right.width
                    height: row.height
                    contentHeight: Math.max(height, right.height)
                    Column {
                        id: right
                        width: parent.width
                        y: Math.max(0, (row.height - height) / 2)
                        spacing: page.layout.cardGap
                        HomeBanner { width: right.width; addAction: () => page.openAddSheet(null) }
                        StatsCard { width: right.width }
                        ServerCard { width: right.width }
                    }
                }
            }
        }

    // The wordmark, the premium badge and the menu.
    component TopBar: Item {
        OrvikWordmark {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 23
            reflection: true
            baseColor: OrvikKit.wordmarkBase
            endColor: OrvikKit.wordmarkEnd
            highlightColor: OrvikKit.wordmarkHighlight
            reflectionOpacity: OrvikKit.reflectionOpacity
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            ProBadgeButton {
                objectName: "homePremium"
                anchors.verticalCenter: parent.verticalCenter
                tapAction: () => page.openPremium()
            }
            GlassIconButton {
                objectName: "homeMenu"
                anchors.verticalCenter: parent.verticalCenter
                icon: "menu"
                size: 39
                outlined: true
                tooltip: qsTrId("menu")
                tapAction: () => page.openMenu()
            }
        }
    }

    component HomePowerButton: PowerButton {
        objectName: "homePowerButton"
        accessibleName: HomeScreen.pill.label
        pressAction: page.locked ? null : () => page.toggle()
    }

    // The timer over the status row.
    component StatusBlock: Column {
        id: block
        readonly property homeTimer timer: HomeScreen.timer
        readonly property homeStatus status: HomeScreen.status

        Text {
            objectName: "homeTimer"
            visible: block.timer.shown
            anchors.horizontalCenter: parent.horizontalCenter
            text: block.timer.text
            color: block.timer.alarm ? HomeScreen.alarmRed : OrvikColors.text
            font.family: Localizer.fontFamily
            font.pixelSize: 30
            font.weight: Font.Light
            font.letterSpacing: 2
            // Line height 1.1 of the size: the line box is 33 px, the digits centred in it.
            height: 30 * 1.1
            verticalAlignment: Text.AlignVCenter
        }
        Item { width: 1; height: block.timer.shown ? 2 : 10 }
        Item {
            width: block.width
            height: Math.max(statusRow.implicitHeight, 20 * Localizer.lineHeight)
            clip: false
            Row {
                id: statusRow
                objectName: "homeStatusRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 7
                    height: 7
                    radius: 3.5
                    color: block.status.color
                }
                Text {
                    objectName: "homeStatus"
                    anchors.verticalCenter: parent.verticalCenter
                    text: block.status.text
                    // A screen reader hears the state change; the timer ticks unheard.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    onTextChanged: OrvikKit.announce(this)
                    color: block.status.color
                    font.family: Localizer.fontFamily
                    font.pointSize: 13.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                    font.weight: Font.DemiBold
                }
                // A new state rises into place from 30 % of the row's height below.
                property string shown: block.status.text
                onShownChanged: enter.restart()
                opacity: 1
                transform: Translate { id: rise; y: 0 }
                ParallelAnimation {
                    id: enter
                    NumberAnimation { target: statusRow; property: "opacity"; from: 0; to: 1; duration: HomeScreen.statusChangeMs }
                    NumberAnimation { target: rise; property: "y"; from: 0.3 * statusRow.height; to: 0; duration: HomeScreen.statusChangeMs; easing.type: Easing.OutCubic }
                }
            }
        }
    }

    // The connect button.
    component ConnectPill: Pressable {
        id: pillRoot
        objectName: "homeConnectPill"
        accessibleName: look.label
        readonly property homePill look: page.locked ? HomeScreen.lockedPill : HomeScreen.pill
        width: 210
        height: 52
        pressedScale: 0.97
        dimWhenDisabled: false
        opacity: look.opacity
        tapAction: look.enabled ? () => page.toggle() : null

        SoftShadow { anchors.fill: parent; radius: 26 }
        Rectangle {
            anchors.fill: parent
            radius: 26
            antialiasing: true
            color: OrvikColors.surface
            border.width: 1
            border.color: OrvikColors.border
        }
        // The accent fill, shaded from the top-left corner to the bottom-right one.
        Shape {
            anchors.fill: parent
            // Smooth round ends.
            layer.enabled: true
            layer.samples: 4
            opacity: pillRoot.look.accentFill ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: HomeScreen.pillFillMs; easing.type: Easing.OutCubic } }
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: pillRoot.width
                    y2: pillRoot.height
                    GradientStop { position: 0; color: OrvikColors.accentGradient[0] }
                    GradientStop { position: 1; color: OrvikColors.accentGradient[1] }
                }
                startX: pillRoot.height / 2
                startY: 0
                PathLine { x: pillRoot.width - pillRoot.height / 2; y: 0 }
                PathArc { x: pillRoot.width - pillRoot.height / 2; y: pillRoot.height; radiusX: pillRoot.height / 2; radiusY: pillRoot.height / 2 }
                PathLine { x: pillRoot.height / 2; y: pillRoot.height }
                PathArc { x: pillRoot.height / 2; y: 0; radiusX: pillRoot.height / 2; radiusY: pillRoot.height / 2 }
            }
        }
        Row {
            id: pillContent
            anchors.centerIn: parent
            spacing: 8
            // A new state's content fades in.
            property string shown: pillRoot.look.label
            onShownChanged: contentFade.restart()
            NumberAnimation { id: contentFade; target: pillContent; property: "opacity"; from: 0; to: 1; duration: HomeScreen.pillContentMs }
            readonly property color ink: pillRoot.look.accentFill ? OrvikColors.onAccent : OrvikColors.text
            OrvikIcon {
                visible: pillRoot.look.icon !== HomeKinds.SpinnerIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: pillRoot.look.icon === HomeKinds.BoltIcon ? "bolt" : "power"
                color: parent.ink
            }
            PowerButtonLayer {
                visible: pillRoot.look.icon === HomeKinds.SpinnerIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                kind: "spinner"
                color: parent.ink
                NumberAnimation on rotation { from: 0; to: 360; duration: 900; loops: Animation.Infinite; running: pillRoot.look.icon === HomeKinds.SpinnerIcon }
            }
            Text {
                objectName: "homeConnectLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: pillRoot.look.label
                color: parent.ink
                font.family: Localizer.fontFamily
                font.pointSize: 15.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                font.weight: Font.Bold
                font.letterSpacing: 0.3
            }
        }
    }

    // The free-server notice: a scrolling warning while connected to a server not our own.
    component FreeNotice: Item {
        id: noticeRoot
        readonly property bool shown: HomeScreen.freeNoticeShown
        height: 18
        HomeMarquee {
            objectName: "homeFreeNotice"
            anchors.fill: parent
            opacity: noticeRoot.shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: HomeScreen.freeNoticeFadeMs } }
            text: qsTrId("freeServerNotice")
            color: HomeScreen.noticeRed
            pixelSize: 12.5
            tapAction: () => page.openPremium()
            // The ends fade into the background around the strip.
            edgeColor: HomeScreen.noticeEdge
        }
    }

    // Download, upload and latency.
    component StatsCard: GlassContainer {
        id: card
        radius: 20
        implicitHeight: cells.implicitHeight
        readonly property homeRate down: HomeScreen.download
        readonly property homeRate up: HomeScreen.upload
        readonly property homeLatencyCell latency: HomeScreen.latencyCell

        Row {
            id: cells
            width: card.width
            StatCell { width: (card.width - 2) / 3; icon: "arrow_down"; label: qsTrId("download"); value: card.down.value; unit: card.down.unit }
            Divider {}
            StatCell { width: (card.width - 2) / 3; icon: "arrow_up"; label: qsTrId("upload"); value: card.up.value; unit: card.up.unit }
            Divider {}
            StatCell {
                objectName: "homeLatencyCell"
                width: (card.width - 2) / 3
                icon: "signal"
                label: qsTrId("ping")
                value: card.latency.value
                valueColor: card.latency.failed ? card.latency.failedColor : OrvikColors.text
                unit: "ms"
                tapAction: () => page.testLivePing()
            }
        }
    }

    component Divider: Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 32
        color: OrvikColors.divider
    }

    component StatCell: Pressable {
        id: cell
        property string icon
        property string label
        property string value
        property color valueColor: OrvikColors.text
        property string unit
        accessibleName: value !== "" ? label + ", " + value + " " + unit : label
        pressedScale: 1
        dimWhenDisabled: false
        implicitHeight: cellColumn.implicitHeight + 26
        height: implicitHeight

        Column {
            id: cellColumn
            y: 13
            width: cell.width
            spacing: 5
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                OrvikIcon { anchors.verticalCenter: parent.verticalCenter; width: 13; height: 13; name: cell.icon; color: OrvikColors.subText }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: cell.label
                    color: OrvikColors.subText
                    font.family: Localizer.fontFamily
                    font.pixelSize: 12
                }
            }
            // The value and its unit, shrunk together to fit the cell; a change cross-fades.
            Item {
                width: cell.width
                height: valueRow.implicitHeight
                Row {
                    id: valueRow
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 0
                    scale: Math.min(1, (cell.width - 8) / Math.max(1, implicitWidth))
                    Text {
                        objectName: "statValue"
                        anchors.baseline: unitText.baseline
                        text: cell.value
                        color: cell.valueColor
                        font.family: Localizer.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                    Text {
                        id: unitText
                        objectName: "statUnit"
                        text: cell.unit === "" ? "" : " " + cell.unit
                        color: OrvikColors.subText
                        font.family: Localizer.fontFamily
                        font.pixelSize: 11
                    }
                }
                property string shown: cell.value + " " + cell.unit
                onShownChanged: fade.restart()
                SequentialAnimation {
                    id: fade
                    NumberAnimation { target: valueRow; property: "opacity"; to: 0.3; duration: 125 }
                    NumberAnimation { target: valueRow; property: "opacity"; to: 1; duration: 125 }
                }
            }
        }
    }

    // The selected server, or an invitation to add one.
    component ServerCard: Pressable {
        id: serverCard
        objectName: "homeServerCard"
        readonly property homeServerCard info: HomeScreen.serverCard
        readonly property bool selected: info.selected
        readonly property homeLatency latency: HomeScreen.serverLatency
        pressedScale: 0.97
        accessibleName: serverCard.selected ? qsTrId("servers") + ", " + serverCard.info.name : qsTrId("addServer")
        implicitHeight: glass.implicitHeight
        height: implicitHeight
        tapAction: () => serverCard.selected ? page.openServers() : page.openAddSheet(null)

        GlassContainer {
            id: glass
            width: serverCard.width
            radius: 20
            padding: 14
            Row {
                spacing: 12
                ServerAvatar {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 42
                    flag: serverCard.selected ? serverCard.info.flag : ""
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: glass.width - 28 - 42 - 12 - 12 - 20
                    spacing: 4
                    Text {
                        objectName: "homeServerName"
                        width: parent.width
                        text: serverCard.selected ? serverCard.info.name : qsTrId("noServers")
                        color: OrvikColors.text
                        font.family: Localizer.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        visible: !serverCard.selected
                        text: qsTrId("addServer")
                        color: OrvikColors.subText
                        font.family: Localizer.fontFamily
                        font.pixelSize: 13
                    }
                    Row {
                        visible: serverCard.selected
                        spacing: 6
                        SmallPill {
                            anchors.verticalCenter: parent.verticalCenter
                            text: serverCard.info.protocol
                            tint: OrvikKit.protocolColor(serverCard.info.protocol)
                        }
                        SmallPill {
                            objectName: "homeFreeLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: serverCard.info.free
                            text: qsTrId("freeBadge")
                            tint: HomeScreen.freeLabel
                        }
                        Text {
                            objectName: "homeServerLatency"
                            visible: serverCard.latency.shown
                            leftPadding: 2
                            anchors.verticalCenter: parent.verticalCenter
                            text: serverCard.latency.text
                            color: serverCard.latency.color
                            font.family: Localizer.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
                OrvikIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: serverCard.selected ? "chevron_right" : "add"
                    color: OrvikColors.subText
                }
            }
        }
    }

    component SmallPill: Rectangle {
        id: small
        property string text
        property color tint
        width: label.implicitWidth + 14
        height: label.implicitHeight + 4
        radius: 7
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
        border.width: 1
        border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.30)
        Text {
            id: label
            anchors.centerIn: parent
            text: small.text
            color: small.tint
            font.family: Localizer.fontFamily
            font.pointSize: 9.5 * 72 / (Screen.logicalPixelDensity * 25.4)
            font.weight: Font.Medium
            font.letterSpacing: 0.3
        }
    }
}
