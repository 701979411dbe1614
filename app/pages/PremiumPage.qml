pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import OrvikVpn

// The paid plans. Buying opens a chat with the sales account in the messenger with the purchase
// message typed in; the key bought there is added with "I already have a key".
OrvikScaffold {
    id: page
    objectName: "premiumPage"

    title: ""

    // Shared with the add-server sheet's callback: false once the page has gone.
    readonly property var _session: ({ shown: true })
    Component.onDestruction: _session.shown = false

    function buy(plan: planOffer) {
        LinkOpener.openOrFallBack(plan.deepLink, plan.webLink)
    }

    function addKey() {
        const session = _session
        Navigator.openSheet("AddConfigSheet", {}, added => {
            if (added === true && session.shown && Navigator.currentScreen === "PremiumPage")
                Navigator.pop()
        })
    }

    component Perk: Row {
        id: perk
        property string icon
        property string text
        spacing: 4
        OrvikIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13
            name: perk.icon
            color: OrvikColors.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: perk.text
            color: OrvikColors.subText
            font.pointSize: 11.5 * 72 / (Screen.logicalPixelDensity * 25.4)
            font.weight: Font.Medium
        }
    }

    component Step: Item {
        id: step
        property string number
        property string text
        width: parent ? parent.width : 0
        height: Math.max(24, stepText.implicitHeight) + 20

        Rectangle {
            y: 10
            width: 24
            height: 24
            radius: 12
            color: Qt.rgba(OrvikColors.accent.r, OrvikColors.accent.g, OrvikColors.accent.b, 0.14)
            Text {
                anchors.centerIn: parent
                text: step.number
                color: OrvikColors.accent
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
        ParagraphText {
            id: stepText
            objectName: "premiumStep"
            x: 24 + 12
            y: 10
            width: step.width - x
            text: step.text
            color: OrvikColors.text
            font.pixelSize: 14
            font.family: Localizer.fontFamily
            lineHeight: 1.45
            horizontalAlignment: Text.AlignJustify
        }
    }

    OrvikFlickable {
        id: scroller
        objectName: "premiumScroller"
        width: parent.width
        height: page.height - page.barHeight
        contentHeight: list.implicitHeight + 32

        Column {
            id: list
            x: 10
            width: scroller.width - 20

            FadeSlideIn {
                width: parent.width
                height: 96
                delay: MenuScreenRules.entranceDelay(0)
                Item {
                    width: parent.width
                    height: 96
                    Item {
                        objectName: "premiumLogo"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 96
                        height: 96
                        SoftShadow { anchors.fill: parent; radius: 48 }
                        OrvikIcon {
                            anchors.fill: parent
                            source: "qrc:/OrvikVpn/assets/logo.png"
                            radius: 48
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }
            FadeSlideIn {
                width: parent.width
                height: title.implicitHeight
                delay: MenuScreenRules.entranceDelay(1)
                ParagraphText {
                    id: title
                    objectName: "premiumTitle"
                    width: list.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("plansTitle")
                    color: OrvikColors.text
                    font.pixelSize: 26
                    font.weight: Font.ExtraBold
                    font.family: Localizer.fontFamily
                }
            }
            Item { width: 1; height: 6 }
            FadeSlideIn {
                width: parent.width
                height: subtitle.implicitHeight
                delay: MenuScreenRules.entranceDelay(2)
                ParagraphText {
                    id: subtitle
                    objectName: "premiumSubtitle"
                    width: list.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("plansSubtitle")
                    color: OrvikColors.subText
                    font.pointSize: 13.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                    font.family: Localizer.fontFamily
                    lineHeight: 1.4
                }
            }
            Item { width: 1; height: 16 }
            FadeSlideIn {
                width: parent.width
                height: perks.implicitHeight
                delay: MenuScreenRules.entranceDelay(3)
                Item {
                    width: list.width
                    height: perks.implicitHeight
                    Flow {
                        id: perks
                        // Centred: the rows' widths are measured by a hidden copy of each line.
                        width: Math.min(list.width, perksRow.implicitWidth)
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 14
                        Repeater {
                            model: MenuScreenRules.perks
                            Perk {
                                required property premiumPerk modelData
                                icon: modelData.icon
                                text: modelData.text
                            }
                        }
                    }
                    Row {
                        id: perksRow
                        visible: false
                        spacing: 14
                        Repeater {
                            model: MenuScreenRules.perks
                            Perk {
                                required property premiumPerk modelData
                                icon: modelData.icon
                                text: modelData.text
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 20 }

            Repeater {
                model: MenuScreenRules.plans

                FadeSlideIn {
                    id: planEntry
                    required property planOffer modelData
                    required property int index
                    width: list.width
                    height: planRow.height + 10
                    delay: MenuScreenRules.entranceDelay(4 + index)

                    Pressable {
                        id: planRow
                        objectName: "premiumPlan"
                        accessibleName: planEntry.modelData.length + ", " + planEntry.modelData.price
                        width: list.width
                        height: planBox.height
                        pressedScale: 0.98
                        tapAction: () => page.buy(planEntry.modelData)

                        GlassContainer {
                            id: planBox
                            width: parent.width
                            height: body.implicitHeight + 28
                            radius: 22
                            leftPadding: 16
                            topPadding: 14
                            rightPadding: 14
                            bottomPadding: 14

                            Column {
                                id: body
                                width: parent.width
                                spacing: 6

                                Row {
                                    width: parent.width
                                    Text {
                                        id: planLength
                                        objectName: "premiumPlanLength"
                                        width: parent.width - price.width
                                        text: planEntry.modelData.length
                                        color: OrvikColors.text
                                        font.pixelSize: 26
                                        font.weight: Font.ExtraBold
                                        font.family: Localizer.fontFamily
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: TextRules.linePitch(font, 1.1)
                                        elide: Text.ElideRight
                                    }
                                    // On the length's baseline, whichever font each is set in.
                                    Text {
                                        id: price
                                        objectName: "premiumPlanPrice"
                                        anchors.baseline: planLength.baseline
                                        text: planEntry.modelData.price
                                        color: OrvikColors.money
                                        font.pixelSize: 22
                                        font.weight: Font.ExtraBold
                                        font.family: Localizer.familyFor(text)
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: TextRules.linePitch(font, 1.1)
                                    }
                                }
                                Row {
                                    width: parent.width
                                    ParagraphText {
                                        objectName: "premiumPlanDetails"
                                        width: parent.width - buyButton.width
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: planEntry.modelData.details
                                        color: OrvikColors.subText
                                        font.pixelSize: 12
                                        font.family: Localizer.fontFamily
                                    }
                                    Pressable {
                                        id: buyButton
                                        objectName: "premiumBuy"
                                        accessibleName: qsTrId("buyPlan") + ", " + planEntry.modelData.length
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: buyText.implicitWidth + 36
                                        height: buyText.implicitHeight + 16
                                        pressedScale: 0.97
                                        tapAction: () => page.buy(planEntry.modelData)

                                        Rectangle {
                                            width: buyButton.width
                                            height: buyButton.height
                                            radius: 14
                                            color: "transparent"
                                            border.width: 1.2
                                            border.color: OrvikKit.headerOutline
                                            Text {
                                                id: buyText
                                                anchors.centerIn: parent
                                                text: qsTrId("buyPlan")
                                                color: OrvikColors.text
                                                font.pixelSize: 14
                                                font.weight: Font.Bold
                                                font.family: Localizer.fontFamily
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 4 }
            FadeSlideIn {
                width: parent.width
                height: keyButton.height
                delay: MenuScreenRules.entranceDelay(4 + MenuScreenRules.plans.length)
                Pressable {
                    id: keyButton
                    objectName: "premiumHaveKey"
                    accessibleName: qsTrId("iHaveKey")
                    width: list.width
                    height: keyBox.height
                    pressedScale: 0.97
                    tapAction: () => page.addKey()

                    GlassContainer {
                        id: keyBox
                        width: parent.width
                        height: Math.max(19, keyText.implicitHeight) + 30
                        radius: 18
                        topPadding: 15
                        bottomPadding: 15
                        Row {
                            anchors.centerIn: parent
                            spacing: 10
                            OrvikIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 19
                                height: 19
                                name: "key"
                                color: OrvikColors.text
                            }
                            Text {
                                id: keyText
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTrId("iHaveKey")
                                color: OrvikColors.text
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                font.family: Localizer.fontFamily
                            }
                        }
                    }
                }
            }

            SectionLabel { objectName: "premiumHowItWorks"; text: qsTrId("howItWorks") }
            GlassContainer {
                width: parent.width
                height: steps.implicitHeight + 12
                radius: 20
                leftPadding: 14
                rightPadding: 14
                topPadding: 6
                bottomPadding: 6
                Column {
                    id: steps
                    width: parent.width
                    Step { number: "1"; text: qsTrId("step1") }
                    Step { number: "2"; text: qsTrId("step2") }
                    Step { number: "3"; text: qsTrId("step3") }
                }
            }
            Item { width: 1; height: 16 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                OrvikIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "shield_check"
                    color: OrvikColors.subText
                }
                Text {
                    objectName: "premiumFooter"
                    anchors.verticalCenter: parent.verticalCenter
                    text: MenuScreenRules.premiumFooter
                    color: OrvikColors.subText
                    font.pointSize: 11.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                }
            }
        }
    }
}
