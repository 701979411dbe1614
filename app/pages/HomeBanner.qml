pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import QtQuick.Shapes
import OrvikVpn

// The banner near the top of the home screen about the access the selection gives: the plan
// subscription with its quota and expiry, a bought key with its usage period, the free server's
// time limit, or, when none applies, an invitation to add a server. Every kind has an add action.
Item {
    id: root

    property var addAction: null

    readonly property homeBanner info: HomeScreen.banner
    readonly property bool informative: info.kind !== HomeKinds.Add

    function tint(c: color, a: real): color {
        return Qt.rgba(c.r, c.g, c.b, a * c.a)
    }

    implicitHeight: informative ? frame.height : addCard.height

    // The add card.
    GlassContainer {
        id: addCard
        objectName: "bannerAdd"
        visible: !root.informative
        width: root.width
        height: implicitHeight
        radius: 20
        leftPadding: 14
        topPadding: 12
        rightPadding: 12
        bottomPadding: 12

        Row {
            spacing: 12
            Column {
                width: addCard.width - addCard.leftPadding - addCard.rightPadding - 12 - 40
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: qsTrId("addConfigMenu")
                    color: OrvikColors.text
                    font.family: Localizer.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: qsTrId("addConfigDesc")
                    color: OrvikColors.subText
                    font.family: Localizer.fontFamily
                    font.pointSize: 11.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            GlassIconButton {
                objectName: "bannerAddButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "add"
                size: 40
                outlined: true
                tooltip: qsTrId("addConfigMenu")
                tapAction: root.addAction
            }
        }
    }

    // The plan, key and free banners' frame.
    Rectangle {
        id: frame
        objectName: "bannerFrame"
        visible: root.informative
        width: root.width
        height: body.implicitHeight + 9 + 10
        radius: 18
        antialiasing: true
        color: root.info.fill
        border.width: 1
        border.color: root.info.borderColor

        // The light band sweeping across a plan banner, under its content. Its loop sits beside the
        // band, which hides itself between sweeps.
        PacedLoop {
            id: shineLoop
            duration: HomeScreen.bannerShineMs
            running: root.info.kind === HomeKinds.Plan
        }
        Shape {
            id: shine
            objectName: "bannerShine"
            anchors.fill: parent
            visible: root.info.kind === HomeKinds.Plan && band.visible
            readonly property real t: shineLoop.position
            readonly property homeBannerShine band: HomeScreen.bannerShine(t, OrvikColors.isDark)

            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: (shine.band.from.x + 1) / 2 * shine.width
                    y1: (shine.band.from.y + 1) / 2 * shine.height
                    x2: (shine.band.to.x + 1) / 2 * shine.width
                    y2: (shine.band.to.y + 1) / 2 * shine.height
                    GradientStop { position: 0.38; color: Qt.rgba(1, 1, 1, 0) }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, shine.band.alpha) }
                    GradientStop { position: 0.62; color: Qt.rgba(1, 1, 1, 0) }
                }
                // The card's rounded outline.
                startX: frame.radius; startY: 0
                PathLine { x: shine.width - frame.radius; y: 0 }
                PathArc { x: shine.width; y: frame.radius; radiusX: frame.radius; radiusY: frame.radius }
                PathLine { x: shine.width; y: shine.height - frame.radius }
                PathArc { x: shine.width - frame.radius; y: shine.height; radiusX: frame.radius; radiusY: frame.radius }
                PathLine { x: frame.radius; y: shine.height }
                PathArc { x: 0; y: shine.height - frame.radius; radiusX: frame.radius; radiusY: frame.radius }
                PathLine { x: 0; y: frame.radius }
                PathArc { x: frame.radius; y: 0; radiusX: frame.radius; radiusY: frame.radius }
            }
        }

        Column {
            id: body
            x: 14
            y: 9
            width: frame.width - 14 - 9

            // Chip, days left, add button.
            Item {
                width: parent.width
                height: 32
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Rectangle {
                        objectName: "bannerChip"
                        width: chipRow.implicitWidth + 16
                        height: chipRow.implicitHeight + 6
                        radius: 20
                        color: root.tint(root.info.chipColor, 0.12)
                        border.width: 1
                        border.color: root.tint(root.info.chipColor, 0.35)
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 3
                            OrvikIcon {
                                visible: root.info.chipIcon !== HomeKinds.NoChipIcon
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12
                                height: 12
                                name: root.info.chipIcon === HomeKinds.PremiumChip ? "diamond" : "bolt"
                                color: root.info.chipColor
                            }
                            Text {
                                objectName: "bannerChipTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.info.chipTitle.toUpperCase()
                                color: root.info.titleColor
                                font.family: Localizer.fontFamily
                                font.pointSize: 10.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                                font.weight: Font.ExtraBold
                                font.letterSpacing: 1.0
                            }
                        }
                    }
                    Text {
                        objectName: "bannerDays"
                        visible: text !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.info.daysText
                        color: root.info.daysColor
                        font.family: Localizer.fontFamily
                        font.pointSize: 11.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                        font.weight: Font.DemiBold
                    }
                }
                GlassIconButton {
                    objectName: "bannerAddButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "add"
                    size: 32
                    outlined: true
                    tooltip: qsTrId("addConfigMenu")
                    tapAction: root.addAction
                }
            }

            // Figure, quota, period (plan and key banners).
            Item {
                visible: root.info.kind === HomeKinds.Plan || root.info.kind === HomeKinds.Key
                width: parent.width - 5
                height: visible ? figure.height : 0
                Text {
                    id: figure
                    objectName: "bannerFigure"
                    text: root.info.figure
                    color: root.info.figureColor
                    font.family: Localizer.fontFamily
                    font.pixelSize: 22
                    font.weight: root.info.figureIsNumber ? Font.ExtraBold : Font.Medium
                    // Line height 1.0: the line box is as high as the size, the figure centred.
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                }
                Text {
                    id: quota
                    objectName: "bannerQuota"
                    anchors.left: figure.right
                    anchors.leftMargin: 4
                    anchors.baseline: figure.baseline
                    text: root.info.quotaText
                    color: OrvikColors.subText
                    font.family: Localizer.fontFamily
                    font.pointSize: 11.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                }
                Text {
                    objectName: "bannerPeriod"
                    anchors.left: quota.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.baseline: figure.baseline
                    horizontalAlignment: Text.AlignRight
                    text: root.info.periodText
                    color: OrvikColors.subText
                    font.family: Localizer.fontFamily
                    font.pixelSize: 11
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 7
                }
            }
            Item { width: 1; height: bar.visible ? 7 : 0 }
            Rectangle {
                id: bar
                objectName: "bannerBar"
                visible: root.info.hasBar
                width: parent.width - 5
                height: visible ? 3.5 : 0
                radius: 3
                color: OrvikColors.divider
                property real value: 0
                readonly property real goal: root.info.barValue
                // The end and the length are set here, not bound: a binding on the animation's end
                // may not have seen the new goal yet when this handler starts it.
                function aim() {
                    grow.stop()
                    if (root.info.barAnimated) {
                        grow.from = value
                        grow.to = goal
                        grow.duration = HomeScreen.bannerBarMs
                        grow.start()
                    } else {
                        value = goal
                    }
                }
                onGoalChanged: aim()
                Component.onCompleted: aim()
                NumberAnimation {
                    id: grow
                    target: bar
                    property: "value"
                    easing.type: Easing.OutCubic
                }
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, bar.value))
                    height: parent.height
                    radius: parent.radius
                    color: root.info.barColor
                }
            }

            // The free banner's text.
            Text {
                id: bodyText
                objectName: "bannerBody"
                visible: root.info.kind === HomeKinds.Free
                topPadding: 6
                width: parent.width - 5
                // Broken only between Burmese syllables, at spaces and where Latin text allows.
                text: TextRules.wrapped(root.info.body, font, width)
                color: OrvikColors.subText
                font.family: Localizer.fontFamily
                font.pointSize: 12.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                // Lines 1.4 × the size apart (never closer than a Burmese line needs).
                lineHeightMode: Text.FixedHeight
                lineHeight: HomeScreen.bannerLineStep(bodyMetrics.lineSpacing, Localizer.language)
                wrapMode: Text.Wrap
                FontMetrics {
                    id: bodyMetrics
                    font: bodyText.font
                }
            }
        }
    }
}
