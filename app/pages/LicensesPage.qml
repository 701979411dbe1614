pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvikVpn

// The open-source components of the client: a way into every licence text, the main components
// with their licences, and the toolkit's licence in full.
OrvikScaffold {
    id: page

    readonly property bool burmese: Localizer.language === "my"
    readonly property licenseEntry toolkit: Licenses.first(Licenses.Toolkit)

    objectName: "licensesPage"
    // The same words as the menu's row that opens the page.
    title: MenuScreenRules.licensesLabel

    component Paragraph: ParagraphText {
        width: parent.width
        color: OrvikColors.subText
        font.pixelSize: 13
        // Names of components in Latin letters keep the Latin font's line height.
        font.family: Localizer.familyFor(text)
        lineHeight: 1.55
    }
    component Heading: ParagraphText {
        width: parent.width
        topPadding: 22
        bottomPadding: 8
        color: OrvikColors.text
        font.pixelSize: 15
        font.weight: Font.Bold
        font.family: Localizer.fontFamily
    }

    OrvikFlickable {
        id: scroller
        objectName: "licensesScroller"
        width: parent.width
        height: page.height - page.barHeight
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 10
            width: scroller.width - 20

            Paragraph {
                objectName: "licensesIntro"
                text: page.burmese
                      ? "ORVIK VPN ကို ပွင့်လင်းရင်းမြစ် ဆော့ဖ်ဝဲများဖြင့် တည်ဆောက်ထားသည်။ ပွင့်လင်းရင်းမြစ် အသိုက်အဝန်းကို ကျေးဇူးတင်ပါသည်။ အစိတ်အပိုင်းတစ်ခုစီသည် ၎င်း၏ ကိုယ်ပိုင် လိုင်စင် အောက်တွင် ဆက်ရှိသည်။"
                      : "ORVIK VPN is built with open-source software. We thank the open-source community. Each component stays under its own license."
            }
            Item { width: 1; height: 18 }
            GlassGroup {
                width: parent.width
                height: implicitHeight

                GlassRow {
                    objectName: "viewAllLicenses"
                    icon: "document"
                    label: page.burmese ? "ပက်ကေ့ချ် လိုင်စင်များ အားလုံးကို ကြည့်ရန်" : "View all package licenses"
                    tapAction: () => Navigator.push("LicenseBrowserPage")
                }
            }
            Heading {
                text: page.burmese ? "အဓိက အစိတ်အပိုင်းများ" : "Main components"
            }
            Repeater {
                model: Licenses.withRole(Licenses.Main)

                Paragraph {
                    required property licenseEntry modelData
                    objectName: "mainComponent"
                    text: "• " + modelData.name + " – " + modelData.licence
                }
            }
            Item { width: 1; height: 6 }
            Paragraph {
                text: page.burmese
                      ? "VPN အင်ဂျင်နှင့် အခြား ပလပ်အင်များ၏ လိုင်စင်များကိုလည်း အထက်ပါ စာရင်းအပြည့်အစုံတွင် ဖော်ပြထားသည်။"
                      : "The licenses of the VPN engine and other plugins are also shown in the full list above."
            }
            Heading {
                objectName: "toolkitLicenseHeading"
                text: page.burmese ? "Qt ၏ လိုင်စင် – " + page.toolkit.name : page.toolkit.name + " (Qt)"
            }
            Text {
                objectName: "toolkitLicenseText"
                width: parent.width
                // The licence as written, in English: its own line breaks and indents.
                text: Licenses.text(page.toolkit.id)
                textFormat: Text.PlainText
                color: OrvikColors.subText
                font.pixelSize: 13
                font.family: Localizer.familyFor(text)
                lineHeightMode: Text.FixedHeight
                lineHeight: TextRules.linePitch(font, 1.55)
                wrapMode: Text.Wrap
            }
            Heading {
                text: page.burmese ? "ဆက်သွယ်ရန်" : "Contact"
            }
            Paragraph {
                objectName: "licensesContact"
                text: LegalRules.supportEmail
            }
        }
    }
}
