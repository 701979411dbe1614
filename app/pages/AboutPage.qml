pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvikVpn

// Who makes the client and why: logo, name, tagline, five sections, the support rows and the
// rights line. Each text in English and Burmese.
OrvikScaffold {
    id: page

    readonly property bool burmese: Localizer.isMyanmar
    // [icon, "English title\n\nBurmese title", "English body\n\nBurmese body"]
    readonly property var sections: [
        ["shield", "Who we are\n\nကျွန်ုပ်တို့ မည်သူနည်း",
         "ORVIK VPN is a secure, high-speed VPN made for people who want a private and unrestricted internet. It is built on the modern Xray core – the same proven technology used by leading VPN apps – and is designed to be simple enough for anyone, while staying powerful for advanced users."
         + "\n\n"
         + "ORVIK VPN သည် ကိုယ်ရေးလုံခြုံပြီး ကန့်သတ်ချက်မရှိသော အင်တာနက်ကို လိုလားသူများအတွက် ပြုလုပ်ထားသော လုံခြုံ၍ မြန်နှုန်းမြင့် VPN တစ်ခု ဖြစ်သည်။ ထိပ်တန်း VPN အက်ပ်များ အသုံးပြုနေသည့် ယုံကြည်စိတ်ချရသော နည်းပညာဖြစ်သည့် ခေတ်မီ Xray core ပေါ်တွင် တည်ဆောက်ထားသည်။ မည်သူမဆို လွယ်ကူစွာ အသုံးပြုနိုင်အောင် ရိုးရှင်းစွာ ဒီဇိုင်းထုတ်ထားပြီး အဆင့်မြင့် အသုံးပြုသူများအတွက်လည်း စွမ်းဆောင်ရည် ပြည့်ဝသည်။"],
        ["school", "Our aim\n\nကျွန်ုပ်တို့၏ ရည်ရွယ်ချက်",
         "ORVIK VPN is made mainly for students, to support learning and education, and to help users reach the information they need."
         + "\n\n"
         + "ORVIK VPN ကို အဓိကအားဖြင့် ကျောင်းသားများအတွက် ပညာသင်ကြားမှုကို ပံ့ပိုးရန်နှင့် အသုံးပြုသူများ လိုအပ်သော သတင်းအချက်အလက်များကို ရယူနိုင်စေရန် ပြုလုပ်ထားသည်။"],
        ["sparkles", "What ORVIK VPN offers\n\nORVIK VPN က ပေးသော ဝန်ဆောင်မှုများ",
         "• One-tap connect with real-time speed and connection timer\n"
         + "• Private high-speed servers with transparent data plans\n"
         + "• Automatic server testing and one-tap \"fastest server\"\n"
         + "• Split tunnelling, custom DNS and LAN bypass\n"
         + "• Clean design in light and dark mode, in English and Myanmar"
         + "\n\n"
         + "• တစ်ချက်နှိပ်ရုံဖြင့် ချိတ်ဆက်ခြင်း၊ အချိန်နှင့်တပြေးညီ မြန်နှုန်းနှင့် ချိတ်ဆက်ချိန် ပြသခြင်း\n"
         + "• ဒေတာ အစီအစဉ်များ ရှင်းလင်းပြတ်သားသော ပုဂ္ဂလိက မြန်နှုန်းမြင့် ဆာဗာများ\n"
         + "• ဆာဗာများကို အလိုအလျောက် စမ်းသပ်ခြင်းနှင့် တစ်ချက်နှိပ်ရုံဖြင့် \"အမြန်ဆုံး ဆာဗာ\" ရွေးခြင်း\n"
         + "• Split tunnelling၊ စိတ်ကြိုက် DNS နှင့် LAN ကို VPN မှ ချန်လှပ်ခြင်း\n"
         + "• အလင်းနှင့် အမှောင် မုဒ်၊ အင်္ဂလိပ်နှင့် မြန်မာ ဘာသာဖြင့် သပ်ရပ်သော ဒီဇိုင်း"],
        ["network", "Supported protocols\n\nပံ့ပိုးထားသော protocol များ",
         "VLESS (including Reality), VMess, Trojan, Shadowsocks, Hysteria2 and SOCKS, with TCP, WebSocket, gRPC, XHTTP, HTTP/2, mKCP and QUIC transports. Servers can be added from a link, a QR code or a subscription URL that updates automatically."
         + "\n\n"
         + "VLESS (Reality အပါအဝင်)၊ VMess၊ Trojan၊ Shadowsocks၊ Hysteria2 နှင့် SOCKS တို့ကို TCP၊ WebSocket၊ gRPC၊ XHTTP၊ HTTP/2၊ mKCP နှင့် QUIC transport များဖြင့် ပံ့ပိုးသည်။ ဆာဗာများကို လင့်ခ်၊ QR ကုဒ် သို့မဟုတ် အလိုအလျောက် အပ်ဒိတ်ဖြစ်သော subscription URL မှ ထည့်သွင်းနိုင်သည်။"],
        ["gavel", "Responsibility\n\nတာဝန်ယူမှု",
         "ORVIK VPN is provided as is and does not take responsibility for security problems. Any activity that does not comply with the law is the user's own responsibility and is not related to the app. The app can be used only after accepting the Privacy Policy."
         + "\n\n"
         + "ORVIK VPN ကို ရှိသည့်အတိုင်း ပေးထားခြင်း ဖြစ်ပြီး လုံခြုံရေး ပြဿနာများအတွက် တာဝန်မယူပါ။ ဥပဒေနှင့် မညီသော လုပ်ဆောင်ချက် မှန်သမျှသည် အသုံးပြုသူ၏ ကိုယ်ပိုင်တာဝန် ဖြစ်ပြီး အက်ပ်နှင့် မသက်ဆိုင်ပါ။ ကိုယ်ရေးအချက်အလက် မူဝါဒကို လက်ခံပြီးမှသာ အက်ပ်ကို အသုံးပြုနိုင်သည်။"]
    ]

    objectName: "aboutPage"
    title: qsTrId("about")

    OrvikFlickable {
        id: scroller
        objectName: "aboutScroller"
        width: parent.width
        height: page.height - page.barHeight
        contentHeight: column.implicitHeight + 8 + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 10
            y: 8
            width: scroller.width - 20

            FadeSlideIn {
                width: parent.width
                height: 96
                delay: 0

                Item {
                    width: 96
                    height: 96
                    x: (column.width - width) / 2

                    SoftShadow { anchors.fill: parent; radius: 48 }
                    CircleImage {
                        objectName: "aboutLogo"
                        anchors.fill: parent
                        source: ":/OrvikVpn/assets/logo.png"
                    }
                }
            }
            Item { width: 1; height: 12 }
            FadeSlideIn {
                width: parent.width
                height: wordmark.height
                delay: 60

                OrvikWordmark {
                    id: wordmark
                    objectName: "aboutWordmark"
                    x: (column.width - width) / 2
                    size: 28
                    reflection: false
                    running: true
                    baseColor: OrvikKit.wordmarkBase
                    endColor: OrvikKit.wordmarkEnd
                    highlightColor: OrvikKit.wordmarkHighlight
                }
            }
            Item { width: 1; height: 6 }
            ParagraphText {
                objectName: "aboutTagline"
                width: parent.width
                text: LegalRules.tagline(page.burmese)
                color: OrvikColors.subText
                font.pixelSize: 12
                font.letterSpacing: TextRules.capsLetterSpacing(1.5, text)
                font.family: Localizer.fontFamily
                horizontalAlignment: Text.AlignHCenter
            }
            Item { width: 1; height: 18 }

            Repeater {
                model: page.sections

                FadeSlideIn {
                    id: card
                    required property var modelData
                    required property int index
                    width: column.width
                    height: box.height + 10
                    delay: 120 + 60 * index

                    GlassContainer {
                        id: box
                        objectName: "aboutSection"
                        width: card.width
                        height: implicitHeight
                        radius: 20
                        padding: 14

                        Column {
                            width: parent.width
                            spacing: 8

                            Row {
                                width: parent.width
                                spacing: 10

                                OrvikIcon {
                                    width: 19
                                    height: 19
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: card.modelData[0]
                                    color: OrvikColors.accent
                                }
                                ParagraphText {
                                    objectName: "aboutSectionTitle"
                                    width: parent.width - 29
                                    text: LegalRules.pickLang(card.modelData[1], page.burmese)
                                    color: OrvikColors.text
                                    font.pixelSize: 15
                                    font.weight: Font.Bold
                                    font.family: Localizer.fontFamily
                                }
                            }
                            IndentedText {
                                objectName: "aboutSectionBody"
                                text: LegalRules.pickLang(card.modelData[2], page.burmese)
                                color: OrvikColors.subText
                                fontSize: 14
                                lineHeight: 1.6
                            }
                        }
                    }
                }
            }

            SectionLabel { text: qsTrId("support") }
            GlassGroup {
                width: parent.width
                height: implicitHeight

                GlassRow {
                    objectName: "aboutTelegram"
                    icon: "telegram"
                    label: "Telegram"
                    value: "@" + LegalRules.channelName
                }
                GlassRow {
                    objectName: "aboutEmail"
                    icon: "mail"
                    // A fixed English label in both languages.
                    label: "Email"
                    value: LegalRules.supportEmail
                }
                GlassRow {
                    objectName: "aboutVersion"
                    icon: "info"
                    label: qsTrId("appVersion")
                    value: LegalRules.version
                }
            }
            Item { width: 1; height: 18 }
            ParagraphText {
                objectName: "aboutRights"
                width: parent.width
                // Read when the page is built: the year of the machine's clock.
                text: LegalRules.rightsLine(page.burmese)
                color: OrvikColors.subText
                font.pixelSize: 12
                font.family: Localizer.fontFamily
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
