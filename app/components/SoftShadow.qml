pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// The shadows under a rounded box of this item's size, as pictures made once per size and theme:
// nothing is blurred per frame. On a theme change the old theme's shadows fade into the new
// ones over 250 ms. kind "soft" is the glass shadow (both themes), "toast" the toast's.
Item {
    id: root

    property real radius: 0
    property real strength: 1
    property string kind: "soft"
    // 1 in the dark theme, 0 in the light one; eased between on a change.
    property real darkness: OrvikColors.isDark ? 1 : 0

    Behavior on darkness { NumberAnimation { duration: OrvikKit.shadowChangeMs; easing.type: Easing.OutCubic } }

    Repeater {
        model: root.kind === "soft" ? ["dark", "light"] : [root.kind]

        Image {
            id: picture
            required property string modelData
            readonly property int margin: OrvikKit.shadowMargin(modelData, root.strength)
            readonly property real share: modelData === "dark" ? root.darkness
                                        : modelData === "light" ? 1 - root.darkness : 1
            x: -margin
            y: -margin
            width: root.width + 2 * margin
            height: root.height + 2 * margin
            opacity: share
            visible: share > 0
            // The picture is made at the item's size: drawn as it is, without filtering. Under Qt
            // Quick's software renderer a filtered picture is sampled bilinearly even at its own
            // size, five times the cost of a plain blend, and the shadows are repainted whenever
            // the stars behind them move.
            smooth: GraphicsInfo.api !== GraphicsInfo.Software
            cache: true
            source: share > 0 ? OrvikKit.shadowSource(modelData, root.strength, root.width, root.height, root.radius)
                              : ""
        }
    }
}
