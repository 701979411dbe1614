import QtQuick
import OrvikVpn

// A sample sheet for the component gallery: what a sheet's own file gives (the panel is the host's).
Column {
    spacing: 14

    SectionLabel { text: qsTrId("addConfig") }
    GlassGroup {
        width: parent.width
        GlassRow { icon: "paste"; label: qsTrId("pasteClipboard"); tapAction: () => Navigator.closeSheet("paste") }
        GlassRow { icon: "edit"; label: qsTrId("enterManually"); tapAction: () => Navigator.closeSheet("manual") }
        GlassRow { icon: "link"; label: qsTrId("addSubscription"); tapAction: () => Navigator.closeSheet("subscription") }
    }
    AccentButton {
        width: parent.width
        label: qsTrId("cancel")
        tapAction: () => Navigator.closeSheet()
    }
}
