pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Dialogs
import OrvikVpn

// The one place where servers come in: from the clipboard (a copied link or a picture of a QR
// code), a typed or pasted link, a subscription URL, or a picture file with QR codes. Hands the
// text to the service, shows progress and the error line in place, and closes itself with a
// toast once something was imported or a known server was selected again.
// The panel around it is the sheet host's.
Column {
    id: sheet
    objectName: "addConfigSheet"

    // The link field is shown instead of the three choices.
    property bool manual: false
    // An import is under way.
    property bool busy: false
    // The error line under the content; empty for none.
    property string error: ""
    readonly property alias fieldText: field.text

    // Shared with the callbacks of running imports: false once the sheet has closed, so that work
    // ending later shows nothing (the item itself may be gone by then).
    readonly property Session _session: Session {}

    component Session: QtObject {
        property bool open: true
    }

    spacing: 0

    Connections {
        target: Navigator
        function onSheetChanged() {
            // Closing (the item lives on through the panel's closing slide) or replaced.
            sheet._session.open = false
        }
    }
    Component.onDestruction: _session.open = false

    function fromClipboard() {
        const found = QrCodes.fromClipboard()
        if (!_session.open)
            return
        takeFound(found)
    }

    // A copied picture when there is one, else a picture file chosen in the file dialog.
    function fromQrPicture() {
        if (QrCodes.clipboardHasPicture())
            takeFound(QrCodes.fromClipboardPicture())
        else
            pictureDialog.open()
    }

    function fromPictureFile(file: url) {
        if (_session.open)
            takeFound(QrCodes.fromFile(file))
    }

    // What a clipboard or a picture gave: its text, or why there is none.
    function takeFound(found: qrImport) {
        if (found.error !== "") {
            error = found.error
            return
        }
        importText(found.text)
    }

    // Links, or a subscription URL that the service adds as such.
    function importText(text: string) {
        if (AddServerView.importKind(text) === AddServerView.Nothing)
            return
        busy = true
        error = ""
        const session = _session
        VpnService.importText(text).then(result => {
            if (session.open)
                sheet._finish(result)
        })
    }

    function _finish(result: importResult) {
        const outcome = AddServerView.importOutcome(result)
        if (outcome.close) {
            Navigator.showToast(outcome.toastTitle, outcome.toastDetail)
            Navigator.closeSheet(true)
            return
        }
        error = outcome.error
        busy = false
    }

    // Ctrl+V (or the platform's paste key) in the link field. Long text is imported at once
    // instead of being drawn; true when the paste was handled here.
    function pasteIntoField(): bool {
        const text = Clipboard.text()
        switch (AddServerView.pasteKind(text)) {
        case AddServerView.ImportNow:
            importText(text)
            return true
        case AddServerView.TooLarge:
            error = AddServerView.importTooLargeText
            return true
        case AddServerView.IntoField:
            break
        }
        return false
    }

    function showField(prefill: string) {
        if (prefill !== "")
            field.text = prefill
        manual = true
        field.cursorPosition = field.length
        field.forceActiveFocus()
    }

    ParagraphText {
        objectName: "addConfigTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTrId("addConfig")
        color: OrvikColors.text
        font.pixelSize: 18
        font.weight: Font.Bold
        font.family: Localizer.fontFamily
    }
    Item { width: 1; height: 4 }
    ParagraphText {
        objectName: "addConfigProtocols"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTrId("addConfigDesc")
        color: OrvikColors.subText
        font.pixelSize: 12
        font.family: Localizer.fontFamily
    }
    Item { width: 1; height: 18 }

    // The body: progress, the link field, or the three choices.
    Item {
        objectName: "addConfigProgress"
        visible: sheet.busy
        width: parent.width
        height: 36 + 2 * 24

        Canvas {
            id: spinner
            anchors.centerIn: parent
            width: 36
            height: 36
            readonly property color tint: OrvikColors.accent
            onTintChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 2
                ctx.lineCap = "round"
                ctx.strokeStyle = tint
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2 - 2, 0, 1.5 * Math.PI)
                ctx.stroke()
            }
            RotationAnimator on rotation {
                running: sheet.busy
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
            }
        }
    }

    Column {
        objectName: "addConfigManual"
        visible: sheet.manual && !sheet.busy
        width: parent.width
        spacing: 14

        Rectangle {
            objectName: "addConfigFieldBox"
            width: parent.width
            // At least three lines and the whole hint; grows with the text up to six lines.
            readonly property real line: field.font.pixelSize * 1.4
            height: Math.max(hint.implicitHeight, Math.min(Math.max(field.contentHeight, 3 * line), 6 * line)) + 32
            radius: 18
            antialiasing: true
            color: Qt.rgba(OrvikColors.text.r, OrvikColors.text.g, OrvikColors.text.b, OrvikColors.isDark ? 0.07 : 0.05)
            border.width: field.activeFocus ? 1.5 : 0
            border.color: OrvikColors.accent
            clip: true

            TextEdit {
                id: field
                objectName: "addConfigField"
                x: 16
                y: 16
                width: parent.width - 32
                height: parent.height - 32
                wrapMode: TextEdit.WrapAnywhere
                selectByMouse: true
                color: OrvikColors.text
                selectionColor: OrvikColors.accent
                selectedTextColor: OrvikColors.onAccent
                font.pixelSize: 14
                font.family: Localizer.fontFamily
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTrId("linkHint")
                // A link holds no tabs: Tab moves on, as in any one-line field.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onPressed: event => {
                    if (event.matches(StandardKey.Paste))
                        event.accepted = sheet.pasteIntoField()
                }
                // A scheme typed or pasted after the subscription pre-fill takes its place.
                onTextChanged: {
                    if (length > 256)
                        return
                    const fixed = AddServerView.linkFieldText(text)
                    if (fixed !== text) {
                        text = fixed
                        cursorPosition = length
                    }
                }
            }
            ParagraphText {
                id: hint
                objectName: "addConfigHint"
                x: 16
                y: 16
                width: parent.width - 32
                visible: field.length === 0
                text: qsTrId("linkHint")
                color: OrvikColors.subText
                font.pixelSize: 14
                font.family: Localizer.fontFamily
            }
        }

        Row {
            id: buttons
            width: parent.width
            spacing: 14
            readonly property real buttonWidth: (width - spacing) / 2

            Pressable {
                objectName: "addConfigCancel"
                accessibleName: qsTrId("cancel")
                width: buttons.buttonWidth
                height: importButton.implicitHeight
                tapAction: () => sheet.manual = false

                GlassContainer {
                    width: parent.width
                    height: parent.height
                    radius: 16

                    Text {
                        width: parent.width
                        height: parent.height
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTrId("cancel")
                        color: OrvikColors.text
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        font.family: Localizer.fontFamily
                        elide: Text.ElideRight
                    }
                }
            }
            AccentButton {
                id: importButton
                objectName: "addConfigImport"
                width: buttons.buttonWidth
                label: qsTrId("import")
                tapAction: () => sheet.importText(field.text)
            }
        }
    }

    GlassGroup {
        objectName: "addConfigChoices"
        visible: !sheet.manual && !sheet.busy
        width: parent.width

        GlassRow {
            objectName: "addConfigClipboard"
            icon: "paste"
            label: qsTrId("pasteClipboard")
            tapAction: () => sheet.fromClipboard()
        }
        GlassRow {
            objectName: "addConfigEnter"
            icon: "edit"
            label: qsTrId("enterManually")
            tapAction: () => sheet.showField("")
        }
        GlassRow {
            objectName: "addConfigSubscription"
            icon: "cloud_download"
            label: qsTrId("addSubscription")
            tapAction: () => sheet.showField(AddServerView.subscriptionPrefill)
        }
        GlassRow {
            objectName: "addConfigQrPicture"
            icon: "qr"
            label: qsTrId("importQrPicture")
            tapAction: () => sheet.fromQrPicture()
        }
    }

    FileDialog {
        id: pictureDialog
        objectName: "addConfigPictureDialog"
        title: qsTrId("qrPictureTitle")
        nameFilters: QrCodes.pictureFilters
        fileMode: FileDialog.OpenFile
        onAccepted: sheet.fromPictureFile(pictureDialog.selectedFile)
    }

    ParagraphText {
        objectName: "addConfigError"
        visible: sheet.error !== ""
        width: parent.width
        topPadding: 12
        horizontalAlignment: Text.AlignHCenter
        text: sheet.error
        color: "#f26b6b"
        font.pixelSize: 13
        font.family: Localizer.fontFamily
    }
}
