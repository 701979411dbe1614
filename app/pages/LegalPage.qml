pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvikVpn

// A legal text: the intro, numbered sections in glass cards and a footer, each text in English
// and Burmese, showing the language in force.
OrvikScaffold {
    id: page

    // English part, a blank line, Burmese part.
    property string intro
    // [[heading, body], ...]: heading "1. English / Burmese", body like the intro.
    property var sections: []
    // English line, a line feed, Burmese line.
    property string footer
    readonly property bool burmese: Localizer.isMyanmar

    OrvikFlickable {
        id: scroller
        objectName: "legalScroller"
        width: parent.width
        height: page.height - page.barHeight
        contentHeight: column.implicitHeight + 4 + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 10
            y: 4
            width: scroller.width - 20

            IndentedText {
                objectName: "legalIntro"
                text: LegalRules.pickLang(page.intro, page.burmese)
                color: OrvikColors.text
                fontSize: 15
                lineHeight: 1.6
            }
            Item { width: 1; height: 18 }

            Repeater {
                model: page.sections

                Column {
                    id: section
                    required property var modelData
                    width: column.width

                    GlassContainer {
                        objectName: "legalSection"
                        width: parent.width
                        height: implicitHeight
                        radius: 22
                        padding: 14

                        Column {
                            width: parent.width
                            spacing: 6

                            ParagraphText {
                                objectName: "legalHeading"
                                width: parent.width
                                text: LegalRules.pickHeading(section.modelData[0], page.burmese)
                                color: OrvikColors.text
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                font.family: Localizer.fontFamily
                                horizontalAlignment: Text.AlignLeft
                            }
                            IndentedText {
                                objectName: "legalBody"
                                text: LegalRules.pickLang(section.modelData[1], page.burmese)
                                color: OrvikColors.subText
                                fontSize: 14
                                lineHeight: 1.6
                            }
                        }
                    }
                    Item { width: 1; height: 12 }
                }
            }

            Item { width: 1; height: 12 }
            ParagraphText {
                objectName: "legalFooter"
                width: parent.width
                text: LegalRules.pickLang(page.footer, page.burmese, "\n")
                color: OrvikColors.subText
                font.pixelSize: 12
                font.family: Localizer.fontFamily
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
