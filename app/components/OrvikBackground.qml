import QtQuick
import OrvikVpn

// Behind every screen: the theme's top-to-bottom gradient, the star field on it when asked for,
// then the content. A theme change fades the gradient over 400 ms.
Item {
    id: background

    default property alias content: holder.data
    property bool stars: true
    property real intensity: 1.0
    // 1 in the dark theme, 0 in the light one; eased between on a change.
    property real darkness: OrvikColors.isDark ? 1 : 0

    Behavior on darkness { NumberAnimation { duration: OrvikKit.backgroundChangeMs } }

    Rectangle {
        anchors.fill: parent
        visible: background.darkness < 1
        gradient: Gradient {
            GradientStop { position: 0; color: OrvikKit.backgroundOf(false)[0] }
            GradientStop { position: 1; color: OrvikKit.backgroundOf(false)[1] }
        }
    }
    Rectangle {
        objectName: "darkGradient"
        anchors.fill: parent
        opacity: background.darkness
        visible: opacity > 0
        gradient: Gradient {
            GradientStop { position: 0; color: OrvikKit.backgroundOf(true)[0] }
            GradientStop { position: 1; color: OrvikKit.backgroundOf(true)[1] }
        }
    }
    StarNetwork {
        objectName: "backgroundStars"
        anchors.fill: parent
        visible: background.stars
        intensity: background.intensity
        color: OrvikKit.starColor
        starOpacity: OrvikKit.starOpacity
        lineOpacity: OrvikKit.lineOpacity
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
