pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// A server's actions, opened from the servers screen: the server's name over the rows the rules
// give it (the latency test always; copy and rename unless it is a locked free server; delete for
// premium servers). A row closes the sheet with its result; the screen carries it out.
Column {
    id: sheet
    objectName: "serverActionsSheet"

    property string serverId
    property string serverName
    property bool premium: false
    property bool locked: false
    readonly property var rows: ServerRules.serverActions(premium, locked)

    spacing: 14

    Text {
        objectName: "serverActionsTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: sheet.serverName
        color: OrvikColors.text
        font.pixelSize: 16
        font.weight: Font.Bold
        font.family: Localizer.fontFamily
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    GlassGroup {
        width: parent.width

        Repeater {
            model: sheet.rows
            GlassRow {
                required property serverAction modelData
                objectName: "serverAction_" + modelData.result
                icon: modelData.icon
                iconColor: modelData.danger ? "#f26b6b" : OrvikColors.text
                label: qsTrId(modelData.textKey)
                tapAction: () => Navigator.closeSheet(modelData.result)
            }
        }
    }
}
