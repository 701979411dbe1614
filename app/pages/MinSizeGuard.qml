import QtQuick
import OrvikVpn

// Lays out its content in at least 380 × 640; a smaller window shows part of it and scrolls in
// the directions that are short.
Item {
    id: guard

    default property alias content: box.data
    readonly property alias scrollsHorizontally: rule.scrollsHorizontally
    readonly property alias scrollsVertically: rule.scrollsVertically
    readonly property alias area: area

    MinSizeRule {
        id: rule
        availableWidth: guard.width
        availableHeight: guard.height
    }

    OrvikFlickable {
        id: area
        anchors.fill: parent
        contentWidth: rule.contentWidth
        contentHeight: rule.contentHeight
        interactive: rule.scrollsHorizontally || rule.scrollsVertically
        flickableDirection: rule.scrollsHorizontally && rule.scrollsVertically ? Flickable.HorizontalAndVerticalFlick
                          : rule.scrollsHorizontally ? Flickable.HorizontalFlick : Flickable.VerticalFlick
        clip: interactive

        Item {
            id: box
            width: rule.contentWidth
            height: rule.contentHeight
        }
    }

    OrvikScrollBar {
        objectName: "minSizeHorizontalBar"
        flickable: area
        orientation: Qt.Horizontal
        active: rule.scrollsHorizontally
    }
    OrvikScrollBar {
        objectName: "minSizeVerticalBar"
        flickable: area
        active: rule.scrollsVertically
    }
}
