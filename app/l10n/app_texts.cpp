#include "l10n/app_texts.h"

#include <QtGlobal>

// The key table. Each key's English text is the //% line above it: lupdate copies key and English
// into the .ts files, where a translator adds the Burmese text in Qt Linguist. Screens look a key up
// with qsTrId("key") in QML and qtTrId("key") in C++.
namespace {
// A //% text must stay on one line for lupdate.
// clang-format off
const char *const keyTable[] = {
    //% "Menu"
    QT_TRID_NOOP("menu"),
    //% "Connected"
    QT_TRID_NOOP("connected"),
    //% "Connect"
    QT_TRID_NOOP("connect"),
    //% "Welcome"
    QT_TRID_NOOP("welcome"),
    //% "By continuing, you agree to our "
    QT_TRID_NOOP("consentAgree1"),
    //% " and "
    QT_TRID_NOOP("consentAnd"),
    //% "."
    QT_TRID_NOOP("consentAgree2"),
    //% "Agree & Continue"
    QT_TRID_NOOP("agreeContinue"),
    //% "Testing servers"
    QT_TRID_NOOP("testing"),
    //% "Test speed"
    QT_TRID_NOOP("testServer"),
    //% "online"
    QT_TRID_NOOP("online"),
    //% "to ORVIK VPN"
    QT_TRID_NOOP("welcomeSub"),
    //% "Disconnect"
    QT_TRID_NOOP("disconnect"),
    //% "Share ORVIK VPN"
    QT_TRID_NOOP("shareApp"),
    //% "Add server / key"
    QT_TRID_NOOP("addConfigMenu"),
    //% "Connecting…"
    QT_TRID_NOOP("connecting"),
    //% "Disconnecting…"
    QT_TRID_NOOP("disconnecting"),
    //% "Not Connected"
    QT_TRID_NOOP("disconnected"),
    //% "Disconnected automatically after 18 hours to save your data. Tap Connect to use it again."
    QT_TRID_NOOP("autoDisconnected"),
    //% "To save your data, this session ends in 10 minutes."
    QT_TRID_NOOP("sessionEndingSoon"),
    //% "Keep connected"
    QT_TRID_NOOP("keepConnected"),
    //% "Your plan has ended, so the VPN was disconnected."
    QT_TRID_NOOP("accountEnded"),
    //% "Download"
    QT_TRID_NOOP("download"),
    //% "Upload"
    QT_TRID_NOOP("upload"),
    //% "Ping"
    QT_TRID_NOOP("ping"),
    //% "No server yet"
    QT_TRID_NOOP("noServers"),
    //% "Add Server"
    QT_TRID_NOOP("addServer"),
    //% "Unlimited"
    QT_TRID_NOOP("unlimited"),
    //% "Selected – just tap Connect"
    QT_TRID_NOOP("readyToConnect"),
    //% "⚠ You are connected to a free public server – it may be slow or not secure. Tap to get ORVIK VPN Premium private servers."
    QT_TRID_NOOP("freeServerNotice"),
    //% "Starts on first connect"
    QT_TRID_NOOP("startsOnFirstUse"),
    //% "days left"
    QT_TRID_NOOP("daysLeft"),
    //% "Expired"
    QT_TRID_NOOP("expired"),
    //% "Out of data"
    QT_TRID_NOOP("outOfData"),
    //% "Join Telegram Group"
    QT_TRID_NOOP("joinTelegram"),
    //% "Servers"
    QT_TRID_NOOP("servers"),
    //% "Search by name, protocol or address"
    QT_TRID_NOOP("searchHint"),
    //% "No servers found"
    QT_TRID_NOOP("noResults"),
    //% "Fastest"
    QT_TRID_NOOP("fastest"),
    //% "Test all"
    QT_TRID_NOOP("pingAll"),
    //% "Add Config"
    QT_TRID_NOOP("addConfig"),
    //% "VLESS • VMess • Trojan • Shadowsocks • Hysteria2 • SOCKS"
    QT_TRID_NOOP("addConfigDesc"),
    //% "Import from clipboard"
    QT_TRID_NOOP("pasteClipboard"),
    //% "Enter link / key"
    QT_TRID_NOOP("enterManually"),
    //% "Add subscription URL"
    QT_TRID_NOOP("addSubscription"),
    //% "Paste vless://, vmess://, trojan://, ss://, hy2:// or https:// subscription"
    QT_TRID_NOOP("linkHint"),
    //% "Import"
    QT_TRID_NOOP("import"),
    //% "Cancel"
    QT_TRID_NOOP("cancel"),
    //% "Delete"
    QT_TRID_NOOP("delete"),
    //% "Copy link"
    QT_TRID_NOOP("copyLink"),
    //% "Rename"
    QT_TRID_NOOP("rename"),
    //% "Update"
    QT_TRID_NOOP("refresh"),
    //% "Name"
    QT_TRID_NOOP("name"),
    //% "Save"
    QT_TRID_NOOP("save"),
    //% "server(s) added"
    QT_TRID_NOOP("added"),
    //% "Already added – selected"
    QT_TRID_NOOP("alreadyAdded"),
    //% "Clipboard is empty"
    QT_TRID_NOOP("clipboardEmpty"),
    //% "Copied"
    QT_TRID_NOOP("copied"),
    //% "VPN Settings"
    QT_TRID_NOOP("vpnSettings"),
    //% "Language"
    QT_TRID_NOOP("language"),
    //% "Theme"
    QT_TRID_NOOP("theme"),
    //% "About Us"
    QT_TRID_NOOP("about"),
    //% "Rate This App"
    QT_TRID_NOOP("rateApp"),
    //% "App Version"
    QT_TRID_NOOP("appVersion"),
    //% "Privacy Policy"
    QT_TRID_NOOP("privacy"),
    //% "Terms of Service"
    QT_TRID_NOOP("terms"),
    //% "General"
    QT_TRID_NOOP("general"),
    //% "Support"
    QT_TRID_NOOP("support"),
    //% "Buy"
    QT_TRID_NOOP("buyPlan"),
    //% "I already have a key"
    QT_TRID_NOOP("iHaveKey"),
    //% "ORVIK VPN Premium"
    QT_TRID_NOOP("plansTitle"),
    //% "Unlimited data on high-speed private servers. One device per key. Pick your time."
    QT_TRID_NOOP("plansSubtitle"),
    //% "device"
    QT_TRID_NOOP("device"),
    //% "month"
    QT_TRID_NOOP("month"),
    //% "months"
    QT_TRID_NOOP("months"),
    //% "Unlimited data"
    QT_TRID_NOOP("unlimitedData"),
    //% "Ends"
    QT_TRID_NOOP("endsOn"),
    //% "FREE SERVER"
    QT_TRID_NOOP("freeBadge"),
    //% "Your free 30 minutes are over. Connect again, or get Premium."
    QT_TRID_NOOP("freeTimeUp"),
    //% "How it works"
    QT_TRID_NOOP("howItWorks"),
    //% "Choose a plan and tap Buy"
    QT_TRID_NOOP("step1"),
    //% "Pay on Telegram and receive your key"
    QT_TRID_NOOP("step2"),
    //% "Tap \"I already have a key\" and paste it"
    QT_TRID_NOOP("step3"),
    //% "System default"
    QT_TRID_NOOP("themeSystem"),
    //% "Light"
    QT_TRID_NOOP("themeLight"),
    //% "Dark"
    QT_TRID_NOOP("themeDark"),
    //% "Bypass LAN"
    QT_TRID_NOOP("bypassLan"),
    //% "Local network (192.168.x.x, 10.x.x.x) does not go through VPN"
    QT_TRID_NOOP("bypassLanDesc"),
    //% "Traffic sniffing"
    QT_TRID_NOOP("sniffing"),
    //% "Improves domain routing for HTTP/TLS traffic"
    QT_TRID_NOOP("sniffingDesc"),
    //% "Auto-update subscriptions"
    QT_TRID_NOOP("autoUpdate"),
    //% "Refresh servers and data usage on app start"
    QT_TRID_NOOP("autoUpdateDesc"),
    //% "DNS"
    QT_TRID_NOOP("dns"),
    //% "Custom DNS (comma separated)"
    QT_TRID_NOOP("customDns"),
    //% "Delay test URL"
    QT_TRID_NOOP("pingUrl"),
    //% "Xray core"
    QT_TRID_NOOP("coreVersion"),
    //% "No servers yet"
    QT_TRID_NOOP("emptyServersTitle"),
    //% "Add a VPN key or subscription link to get started."
    QT_TRID_NOOP("emptyServersDesc"),
    //% "timeout"
    QT_TRID_NOOP("timeout"),
    //% "Server changed. VPN disconnected – tap Connect to use the new server."
    QT_TRID_NOOP("reconnectHint"),
    //% "Share text copied. Paste it where you want to share it."
    QT_TRID_NOOP("shareTextCopied"),
    // QR codes: imported from a picture in the add-server sheet, shown for a server or subscription.
    //% "Import from QR code picture"
    QT_TRID_NOOP("importQrPicture"),
    //% "Choose a picture with a QR code"
    QT_TRID_NOOP("qrPictureTitle"),
    //% "Pictures"
    QT_TRID_NOOP("qrPictureFiles"),
    //% "No QR code found in the picture"
    QT_TRID_NOOP("qrNoCode"),
    //% "The picture could not be opened"
    QT_TRID_NOOP("qrPictureUnreadable"),
    //% "Show QR code"
    QT_TRID_NOOP("showQrCode"),
    //% "Scan this code with the camera of another device"
    QT_TRID_NOOP("qrScanHint"),
    //% "Too long to show as a QR code"
    QT_TRID_NOOP("qrTooLong"),
    //% "Connected to the core, but the server does not answer: %1"
    QT_TRID_NOOP("tunnelSilent"),
    //% "it refuses the connection"
    QT_TRID_NOOP("serverRefused"),
    //% "no answer within 5 seconds"
    QT_TRID_NOOP("serverTimedOut"),
    //% "its address cannot be found"
    QT_TRID_NOOP("serverNotFound"),
    //% "the network cannot reach it"
    QT_TRID_NOOP("serverUnreachable"),
    //% "Connected – server not answering"
    QT_TRID_NOOP("connectedNoAnswer"),
    //% "The core stopped unexpectedly (exit code %1)."
    QT_TRID_NOOP("coreStoppedCode"),
    //% "The core stopped unexpectedly (ended by signal %1)."
    QT_TRID_NOOP("coreStoppedSignal"),
    //% "Copy"
    QT_TRID_NOOP("copyDetails"),
    //% "Open ORVIK VPN"
    QT_TRID_NOOP("trayOpen"),
    //% "Quit"
    QT_TRID_NOOP("trayQuit"),
    //% "Keep running in the tray when the window is closed"
    QT_TRID_NOOP("keepInTray"),
    //% "Start ORVIK VPN when I sign in"
    QT_TRID_NOOP("startWithSession"),
    //% "On"
    QT_TRID_NOOP("settingOn"),
    //% "Off"
    QT_TRID_NOOP("settingOff"),
    //% "ORVIK VPN disconnected"
    QT_TRID_NOOP("connectionEnded"),
    //% "The connection stopped unexpectedly."
    QT_TRID_NOOP("connectionLost"),
    //% "Desktop"
    QT_TRID_NOOP("desktop"),
    //% "Back"
    QT_TRID_NOOP("back"),
};
// clang-format on
} // namespace

const QStringList &AppTexts::keys()
{
    static const QStringList list = [] {
        QStringList keys;
        for (const char *key : keyTable)
            keys.append(QString::fromLatin1(key));
        return keys;
    }();
    return list;
}
