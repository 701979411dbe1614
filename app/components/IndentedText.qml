pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// A long text set as justified paragraphs (split at blank lines), one line of the style apart.
// Running paragraphs start their first line 28 in; bullet lists and blocks of lines do not.
// Lines end only between Burmese syllables and at spaces, one line height of the style apart
// (more where the font needs it).
Column {
    id: root

    property string text
    property color color: OrvikColors.text
    // 0: the style gives none (14 and 1.4 then).
    property real fontSize: 0
    property real lineHeight: 0
    property int alignment: Text.AlignJustify
    property real indent: LegalRules.firstLineIndent

    width: parent ? parent.width : implicitWidth
    spacing: LegalRules.paragraphGap(root.fontSize, root.lineHeight)

    Repeater {
        model: LegalRules.paragraphs(root.text)

        ParagraphText {
            required property legalParagraph modelData

            objectName: "indentedParagraph"
            width: root.width
            height: implicitHeight
            text: modelData.text
            horizontalAlignment: root.alignment
            color: root.color
            font.pixelSize: root.fontSize > 0 ? root.fontSize : 14
            font.family: Localizer.fontFamily
            lineHeight: root.lineHeight > 0 ? root.lineHeight : 1.4
            firstLineIndent: modelData.indented ? root.indent : 0
        }
    }
}
