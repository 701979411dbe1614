pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// A long text set as justified paragraphs (split at blank lines), one line of the style apart.
// Running paragraphs start their first line 28 in; bullet lists and blocks of lines do not.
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

        Text {
            required property var modelData

            objectName: "indentedParagraph"
            width: root.width
            text: modelData.text
            textFormat: Text.PlainText
            // Burmese runs without spaces still wrap, never past the edge.
            wrapMode: Text.Wrap
            horizontalAlignment: root.alignment
            color: root.color
            font.pixelSize: root.fontSize > 0 ? root.fontSize : 14
            font.family: Localizer.fontFamily
            lineHeightMode: Text.ProportionalHeight
            lineHeight: root.lineHeight > 0 ? root.lineHeight : 1.4
            // The first line starts after an empty box of the indent's width.
            onLineLaidOut: line => {
                if (modelData.indented && line.number === 0) {
                    line.x += root.indent
                    line.width -= root.indent
                }
            }
        }
    }
}
