pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// The menu: servers, the connection settings, language and theme, sharing and rating the app,
// the channel, and the legal, licences and about pages. Its rows follow the settings as they
// change.
OrvikScaffold {
    id: page
    objectName: "menuPage"

    title: qsTrId("menu")

    function showLanguageMenu() {
        showChoiceMenu(AppSettings.locale, code => AppSettingsActions.setLocale(code),
                       MenuScreenRules.languageOptions, qsTrId("language"))
    }

    function showThemeMenu() {
        showChoiceMenu(AppSettings.themeMode, mode => AppSettingsActions.setThemeMode(mode),
                       MenuScreenRules.themeOptions, qsTrId("theme"))
    }

    // The sheet closes with the chosen value; closing it any other way chooses nothing.
    function showChoiceMenu(current: var, onSelect: var, options: var, title: string) {
        Navigator.openSheet("ChoiceSheet", { title: title, current: current, options: options }, value => {
            if (value !== undefined && value !== null)
                onSelect(value)
        })
    }

    OrvikFlickable {
        id: scroller
        objectName: "menuScroller"
        width: parent.width
        height: page.height - page.barHeight
        contentHeight: list.implicitHeight + 32

        Column {
            id: list
            x: 10
            width: scroller.width - 20

            SectionLabel { objectName: "menuSectionServers"; text: qsTrId("servers") }
            GlassGroup {
                width: parent.width
                GlassRow {
                    objectName: "menuAddServer"
                    icon: "add"
                    label: qsTrId("addConfigMenu")
                    tapAction: () => Navigator.openSheet("AddConfigSheet")
                }
                GlassRow {
                    objectName: "menuServers"
                    icon: "server"
                    label: qsTrId("servers")
                    tapAction: () => Navigator.push("ServersPage")
                }
                GlassRow {
                    objectName: "menuVpnSettings"
                    icon: "tune"
                    label: qsTrId("vpnSettings")
                    tapAction: () => Navigator.push("VpnSettingsPage")
                }
            }

            SectionLabel { objectName: "menuSectionGeneral"; text: qsTrId("general") }
            GlassGroup {
                width: parent.width
                GlassRow {
                    objectName: "menuLanguage"
                    icon: "language"
                    label: qsTrId("language")
                    value: MenuScreenRules.languageValue
                    tapAction: () => page.showLanguageMenu()
                }
                GlassRow {
                    objectName: "menuTheme"
                    icon: "contrast"
                    label: qsTrId("theme")
                    value: MenuScreenRules.themeValue
                    tapAction: () => page.showThemeMenu()
                }
                GlassRow {
                    objectName: "menuShare"
                    icon: "share"
                    label: qsTrId("shareApp")
                    tapAction: () => Navigator.openSheet("ShareSheet")
                }
                GlassRow {
                    objectName: "menuRate"
                    icon: "star"
                    label: qsTrId("rateApp")
                    tapAction: () => LinkOpener.open(MenuScreenRules.storeUrl)
                }
            }

            SectionLabel { objectName: "menuSectionSupport"; text: qsTrId("support") }
            GlassGroup {
                width: parent.width
                GlassRow {
                    objectName: "menuChannel"
                    icon: "send"
                    label: qsTrId("joinTelegram")
                    tapAction: () => LinkOpener.open(MenuScreenRules.channelUrl)
                }
                GlassRow {
                    objectName: "menuPrivacy"
                    icon: "shield"
                    label: qsTrId("privacy")
                    tapAction: () => Navigator.push("PrivacyPolicyPage")
                }
                GlassRow {
                    objectName: "menuTerms"
                    icon: "document"
                    label: qsTrId("terms")
                    tapAction: () => Navigator.push("TermsOfServicePage")
                }
                GlassRow {
                    objectName: "menuLicenses"
                    icon: "code"
                    label: MenuScreenRules.licensesLabel
                    tapAction: () => Navigator.push("LicensesPage")
                }
                GlassRow {
                    objectName: "menuAbout"
                    icon: "info"
                    label: qsTrId("about")
                    tapAction: () => Navigator.push("AboutPage")
                }
            }

            Item { width: 1; height: 24 }
            Text {
                objectName: "menuFooter"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: MenuScreenRules.footer
                color: OrvikColors.subText
                font.pixelSize: 12
                font.family: Localizer.fontFamily
            }
        }
    }
}
