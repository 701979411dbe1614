pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Window
import OrvikVpn

// The connection settings for the next connection: three switches, the DNS servers, the probe URL
// of the live latency figure, and the core's version. The screen keeps its edits until it is left
// and then stores them, whichever way it is left: Save, the back button, Escape, the mouse's back
// button, another screen taking its place, or the window closing.
OrvikScaffold {
    id: page
    objectName: "vpnSettingsPage"

    property bool bypassLan: true
    property bool sniffing: true
    property bool autoUpdateSubs: true
    property string dnsPreset
    // Edits not stored yet.
    property bool unsaved: false
    // Set once the screen has started to go, so that it leaves only once.
    property bool leaving: false
    // Work that finishes after the screen has gone changes nothing.
    property bool alive: true

    readonly property string pageName: "VpnSettingsPage"
    readonly property bool onTop: Navigator.currentScreen === pageName && !leaving

    title: qsTrId("vpnSettings")
    closeAction: () => page.leave()

    Component.onCompleted: {
        const d = VpnSettingsRules.draft()
        bypassLan = d.bypassLan
        sniffing = d.sniffing
        autoUpdateSubs = d.autoUpdateSubs
        dnsPreset = d.dnsPreset
        dnsField.text = d.customDnsText
        pingField.text = d.pingUrlText
        unsaved = false
    }
    Component.onDestruction: {
        alive = false
        if (unsaved)
            save()
    }

    function draft(): var {
        return {
            bypassLan: bypassLan,
            sniffing: sniffing,
            autoUpdateSubs: autoUpdateSubs,
            dnsPreset: dnsPreset,
            customDnsText: dnsField.text,
            pingUrlText: pingField.text
        }
    }

    function save(): var {
        unsaved = false
        return VpnService.saveSettings(VpnSettingsRules.changes(draft()))
    }

    // Back button, Escape, the mouse's back button: store, then go back.
    function leave() {
        // Alone on the stack (as the screenshots show it) there is nowhere to go back to.
        if (leaving || Navigator.depth < 2)
            return
        leaving = true
        save()
        Navigator.pop()
    }

    function saveAndClose() {
        save().then(result => {
            if (!page.alive)
                return
            if (!result.ok)
                Navigator.showMessage(result.error)
            else if (page.onTop)
                page.leave()
        })
    }

    function pickPreset(name: string) {
        dnsPreset = name
        unsaved = true
    }

    // The process ends once the window has closed: what the screen holds is stored first.
    Connections {
        target: page.Window.window
        function onClosing() {
            if (page.unsaved || !page.leaving)
                page.save()
        }
    }

    OrvikFlickable {
        id: scroller
        objectName: "vpnSettingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: cards.height + 32
        clip: true

        Column {
            id: cards
            x: 16
            y: 8
            width: scroller.width - 32
            spacing: 12

            SwitchCard {
                objectName: "bypassLanCard"
                label: qsTrId("bypassLan")
                description: qsTrId("bypassLanDesc")
                checked: page.bypassLan
                onToggled: value => { page.bypassLan = value; page.unsaved = true }
            }
            SwitchCard {
                objectName: "sniffingCard"
                label: qsTrId("sniffing")
                description: qsTrId("sniffingDesc")
                checked: page.sniffing
                onToggled: value => { page.sniffing = value; page.unsaved = true }
            }
            SwitchCard {
                objectName: "autoUpdateCard"
                label: qsTrId("autoUpdate")
                description: qsTrId("autoUpdateDesc")
                checked: page.autoUpdateSubs
                onToggled: value => { page.autoUpdateSubs = value; page.unsaved = true }
            }
            // A setting of the program on the desktop: applies at once.
            SwitchCard {
                objectName: "keepInTrayCard"
                label: qsTrId("keepInTray")
                checked: DesktopSettings.keepInTray
                onToggled: value => DesktopSettings.keepInTray = value
            }
            SwitchCard {
                objectName: "startWithSessionCard"
                label: qsTrId("startWithSession")
                checked: DesktopSettings.startWithSession
                onToggled: value => DesktopSettings.startWithSession = value
            }

            GlassContainer {
                objectName: "dnsCard"
                width: cards.width
                height: dnsColumn.implicitHeight + 32
                radius: 18
                padding: 16

                Column {
                    id: dnsColumn
                    width: parent.width
                    spacing: 12

                    CardLabel { text: qsTrId("dns") }
                    Flow {
                        width: parent.width
                        spacing: 8

                        Repeater {
                            model: VpnSettingsRules.dnsChips()

                            Pressable {
                                id: chip
                                required property dnsChip modelData
                                readonly property bool selected: VpnSettingsRules.chipSelected(chip.modelData.name, page.dnsPreset)
                                objectName: "dnsChip_" + chip.modelData.name
                                accessibleName: chip.modelData.label
                                accessibleRole: Accessible.RadioButton
                                width: chipLabel.implicitWidth + 28
                                height: 36
                                tapAction: () => page.pickPreset(chip.modelData.name)

                                Rectangle {
                                    width: chip.width
                                    height: chip.height
                                    radius: 10
                                    antialiasing: true
                                    color: chip.selected
                                           ? Qt.rgba(OrvikColors.accent.r, OrvikColors.accent.g, OrvikColors.accent.b, 0.25)
                                           : "transparent"
                                    border.width: 1
                                    border.color: chip.selected ? OrvikColors.accent : OrvikColors.border
                                }
                                Text {
                                    id: chipLabel
                                    anchors.centerIn: parent
                                    text: chip.modelData.label
                                    color: OrvikColors.text
                                    font.pixelSize: 13
                                    // One weight for both states, so that choosing a chip never moves the others.
                                    font.weight: Font.DemiBold
                                    // The names are the same in every language: the Latin font keeps
                                    // them centred in their chips.
                                }
                            }
                        }
                    }
                    Column {
                        objectName: "customDnsBox"
                        visible: VpnSettingsRules.showsCustomField(page.dnsPreset)
                        width: parent.width
                        spacing: 6

                        FieldLabel { text: qsTrId("customDns") }
                        SettingsField {
                            id: dnsField
                            objectName: "customDnsField"
                            hint: "1.1.1.1, 8.8.8.8"
                            onTextEdited: page.unsaved = true
                        }
                    }
                    ParagraphText {
                        objectName: "dnsServersLine"
                        visible: !VpnSettingsRules.showsCustomField(page.dnsPreset)
                        width: parent.width
                        text: VpnSettingsRules.dnsLine(page.dnsPreset, dnsField.text)
                        color: OrvikColors.subText
                        font.pixelSize: 12
                        font.family: Localizer.fontFamily
                    }
                }
            }

            GlassContainer {
                objectName: "pingUrlCard"
                width: cards.width
                height: pingColumn.implicitHeight + 32
                radius: 18
                padding: 16

                Column {
                    id: pingColumn
                    width: parent.width
                    spacing: 12

                    CardLabel { text: qsTrId("pingUrl") }
                    SettingsField {
                        id: pingField
                        objectName: "pingUrlField"
                        hint: VpnSettingsRules.defaultPingUrl()
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                        onTextEdited: page.unsaved = true
                    }
                }
            }

            GlassContainer {
                objectName: "coreCard"
                width: cards.width
                height: Math.max(coreLabel.implicitHeight, coreVersion.implicitHeight, 24) + 32
                radius: 18
                padding: 16

                OrvikIcon {
                    id: coreIcon
                    width: 22
                    height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    name: "memory"
                    color: OrvikColors.accent
                }
                CardLabel {
                    id: coreLabel
                    anchors.left: coreIcon.right
                    anchors.leftMargin: 12
                    anchors.right: coreVersion.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("coreVersion")
                }
                Text {
                    id: coreVersion
                    objectName: "coreVersionText"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width * 0.55)
                    horizontalAlignment: Text.AlignRight
                    text: VpnSettingsRules.coreVersionText(VpnService.coreVersion)
                    color: OrvikColors.accent
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    font.family: Localizer.fontFamily
                    elide: Text.ElideRight
                }
            }

            Pressable {
                objectName: "vpnSettingsSave"
                accessibleName: qsTrId("save")
                width: cards.width
                height: Math.max(52, saveLabel.implicitHeight + 28)
                tapAction: () => page.saveAndClose()

                Rectangle {
                    width: parent.width
                    height: parent.height
                    radius: 16
                    antialiasing: true
                    color: OrvikColors.accent
                }
                Text {
                    id: saveLabel
                    anchors.centerIn: parent
                    text: qsTrId("save")
                    color: OrvikColors.onAccent
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    font.family: Localizer.fontFamily
                }
            }
        }
    }

    // A card's title.
    component CardLabel: ParagraphText {
        color: OrvikColors.text
        font.pixelSize: 15
        font.weight: Font.Bold
        font.family: Localizer.fontFamily
    }

    component FieldLabel: ParagraphText {
        width: parent ? parent.width : implicitWidth
        color: OrvikColors.subText
        font.pixelSize: 12
        font.family: Localizer.fontFamily
    }

    // A card with a title, a line under it and a switch at its right end.
    component SwitchCard: GlassContainer {
        id: card

        property string label
        property string description
        property bool checked
        signal toggled(bool value)

        width: cards.width
        height: Math.max(texts.implicitHeight, toggle.implicitHeight) + 32
        radius: 18
        padding: 16

        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: toggle.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            CardLabel {
                width: parent.width
                text: card.label
            }
            ParagraphText {
                visible: text !== ""
                width: parent.width
                text: card.description
                color: OrvikColors.subText
                font.pixelSize: 12
                font.family: Localizer.fontFamily
            }
        }
        Switch {
            id: toggle
            objectName: "settingSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 46
            height: 28
            padding: 0
            checked: card.checked
            onToggled: card.toggled(checked)
            // Only the keyboard gives it focus, so the ring never stays after a click.
            focusPolicy: Qt.TabFocus
            Accessible.name: card.label
            Keys.onReturnPressed: { toggle.toggle(); toggle.toggled() }
            Keys.onEnterPressed: { toggle.toggle(); toggle.toggled() }

            FocusRing { controlRadius: 14 }

            // Drawn here rather than by the style, whose raised knob needs effects that not every
            // renderer has.
            indicator: Rectangle {
                width: toggle.width
                height: toggle.height
                radius: height / 2
                antialiasing: true
                color: toggle.checked ? OrvikColors.accent
                                      : Qt.rgba(OrvikColors.text.r, OrvikColors.text.g, OrvikColors.text.b, 0.18)

                Behavior on color { ColorAnimation { duration: 150 } }

                Rectangle {
                    width: 22
                    height: 22
                    y: 3
                    x: toggle.checked ? parent.width - width - 3 : 3
                    radius: 11
                    antialiasing: true
                    color: toggle.checked ? OrvikColors.onAccent : "#ffffff"

                    Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
                }
            }
            contentItem: Item {}
        }
    }

    // A dense one-line text field in its box, with the hint while it is empty.
    component SettingsField: Rectangle {
        id: box

        property alias text: input.text
        property string hint
        property int inputMethodHints: Qt.ImhNone
        signal textEdited()

        width: parent ? parent.width : 0
        height: 40
        radius: 12
        antialiasing: true
        color: Qt.rgba(OrvikColors.text.r, OrvikColors.text.g, OrvikColors.text.b, OrvikColors.isDark ? 0.07 : 0.05)
        border.width: input.activeFocus ? 1.5 : 1
        border.color: input.activeFocus ? OrvikColors.accent : OrvikColors.border
        clip: true

        Text {
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            visible: input.length === 0
            text: box.hint
            color: OrvikColors.subText
            font.pixelSize: 13
            font.family: Localizer.fontFamily
            elide: Text.ElideRight
        }
        TextInput {
            id: input
            objectName: "fieldInput"
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            selectByMouse: true
            inputMethodHints: box.inputMethodHints
            color: OrvikColors.text
            selectionColor: OrvikColors.accent
            selectedTextColor: OrvikColors.onAccent
            font.pixelSize: 13
            font.family: Localizer.fontFamily
            onTextEdited: box.textEdited()
            activeFocusOnTab: true
            Accessible.name: box.hint
        }
    }
}
