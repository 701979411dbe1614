<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="menu">
        <location filename="app_texts.cpp" line="+13"/>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="connected">
        <location line="+2"/>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="connect">
        <location line="+2"/>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="welcome">
        <location line="+2"/>
        <source>Welcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="consentAgree1">
        <location line="+2"/>
        <source>By continuing, you agree to our </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="consentAnd">
        <location line="+2"/>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="consentAgree2">
        <location line="+2"/>
        <source>.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="agreeContinue">
        <location line="+2"/>
        <source>Agree &amp; Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="testing">
        <location line="+2"/>
        <source>Testing servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="testServer">
        <location line="+2"/>
        <source>Test speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="online">
        <location line="+2"/>
        <source>online</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="welcomeSub">
        <location line="+2"/>
        <source>to ORVIK VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="disconnect">
        <location line="+2"/>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="shareApp">
        <location line="+2"/>
        <source>Share ORVIK VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="addConfigMenu">
        <location line="+2"/>
        <source>Add server / key</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="connecting">
        <location line="+2"/>
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="disconnecting">
        <location line="+2"/>
        <source>Disconnecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="disconnected">
        <location line="+2"/>
        <source>Not Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="autoDisconnected">
        <location line="+2"/>
        <source>Disconnected automatically after 18 hours to save your data. Tap Connect to use it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="sessionEndingSoon">
        <location line="+2"/>
        <source>To save your data, this session ends in 10 minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="keepConnected">
        <location line="+2"/>
        <source>Keep connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="accountEnded">
        <location line="+2"/>
        <source>Your plan has ended, so the VPN was disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="download">
        <location line="+2"/>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="upload">
        <location line="+2"/>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ping">
        <location line="+2"/>
        <source>Ping</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="noServers">
        <location line="+2"/>
        <source>No server yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="addServer">
        <location line="+2"/>
        <source>Add Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="unlimited">
        <location line="+2"/>
        <source>Unlimited</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="readyToConnect">
        <location line="+2"/>
        <source>Selected – just tap Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="freeServerNotice">
        <location line="+2"/>
        <source>⚠ You are connected to a free public server – it may be slow or not secure. Tap to get ORVIK VPN Premium private servers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="startsOnFirstUse">
        <location line="+2"/>
        <source>Starts on first connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="daysLeft">
        <location line="+2"/>
        <source>days left</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="expired">
        <location line="+2"/>
        <source>Expired</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="outOfData">
        <location line="+2"/>
        <source>Out of data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="joinTelegram">
        <location line="+2"/>
        <source>Join Telegram Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="servers">
        <location line="+2"/>
        <source>Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="searchHint">
        <location line="+2"/>
        <source>Search by name, protocol or address</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="noResults">
        <location line="+2"/>
        <source>No servers found</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="fastest">
        <location line="+2"/>
        <source>Fastest</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="pingAll">
        <location line="+2"/>
        <source>Test all</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="addConfig">
        <location line="+2"/>
        <source>Add Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="addConfigDesc">
        <location line="+2"/>
        <source>VLESS • VMess • Trojan • Shadowsocks • Hysteria2 • SOCKS</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="pasteClipboard">
        <location line="+2"/>
        <source>Import from clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="enterManually">
        <location line="+2"/>
        <source>Enter link / key</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="addSubscription">
        <location line="+2"/>
        <source>Add subscription URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="linkHint">
        <location line="+2"/>
        <source>Paste vless://, vmess://, trojan://, ss://, hy2:// or https:// subscription</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="import">
        <location line="+2"/>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="cancel">
        <location line="+2"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="delete">
        <location line="+2"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="copyLink">
        <location line="+2"/>
        <source>Copy link</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="rename">
        <location line="+2"/>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="refresh">
        <location line="+2"/>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="name">
        <location line="+2"/>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="save">
        <location line="+2"/>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="added">
        <location line="+2"/>
        <source>server(s) added</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="alreadyAdded">
        <location line="+2"/>
        <source>Already added – selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="clipboardEmpty">
        <location line="+2"/>
        <source>Clipboard is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="copied">
        <location line="+2"/>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="vpnSettings">
        <location line="+2"/>
        <source>VPN Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="language">
        <location line="+2"/>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="theme">
        <location line="+2"/>
        <source>Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="about">
        <location line="+2"/>
        <source>About Us</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="rateApp">
        <location line="+2"/>
        <source>Rate This App</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="appVersion">
        <location line="+2"/>
        <source>App Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="privacy">
        <location line="+2"/>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="terms">
        <location line="+2"/>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="general">
        <location line="+2"/>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="support">
        <location line="+2"/>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="buyPlan">
        <location line="+2"/>
        <source>Buy</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="iHaveKey">
        <location line="+2"/>
        <source>I already have a key</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="plansTitle">
        <location line="+2"/>
        <source>ORVIK VPN Premium</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="plansSubtitle">
        <location line="+2"/>
        <source>Unlimited data on high-speed private servers. One device per key. Pick your time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="device">
        <location line="+2"/>
        <source>device</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="month">
        <location line="+2"/>
        <source>month</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="months">
        <location line="+2"/>
        <source>months</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="unlimitedData">
        <location line="+2"/>
        <source>Unlimited data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="endsOn">
        <location line="+2"/>
        <source>Ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="freeBadge">
        <location line="+2"/>
        <source>FREE SERVER</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="freeTimeUp">
        <location line="+2"/>
        <source>Your free 30 minutes are over. Connect again, or get Premium.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="howItWorks">
        <location line="+2"/>
        <source>How it works</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="step1">
        <location line="+2"/>
        <source>Choose a plan and tap Buy</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="step2">
        <location line="+2"/>
        <source>Pay on Telegram and receive your key</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="step3">
        <location line="+2"/>
        <source>Tap &quot;I already have a key&quot; and paste it</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="themeSystem">
        <location line="+2"/>
        <source>System default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="themeLight">
        <location line="+2"/>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="themeDark">
        <location line="+2"/>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="bypassLan">
        <location line="+2"/>
        <source>Bypass LAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="bypassLanDesc">
        <location line="+2"/>
        <source>Local network (192.168.x.x, 10.x.x.x) does not go through VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="sniffing">
        <location line="+2"/>
        <source>Traffic sniffing</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="sniffingDesc">
        <location line="+2"/>
        <source>Improves domain routing for HTTP/TLS traffic</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="autoUpdate">
        <location line="+2"/>
        <source>Auto-update subscriptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="autoUpdateDesc">
        <location line="+2"/>
        <source>Refresh servers and data usage on app start</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="dns">
        <location line="+2"/>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="customDns">
        <location line="+2"/>
        <source>Custom DNS (comma separated)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="pingUrl">
        <location line="+2"/>
        <source>Delay test URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="coreVersion">
        <location line="+2"/>
        <source>Xray core</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="emptyServersTitle">
        <location line="+2"/>
        <source>No servers yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="emptyServersDesc">
        <location line="+2"/>
        <source>Add a VPN key or subscription link to get started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="timeout">
        <location line="+2"/>
        <source>timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="reconnectHint">
        <location line="+2"/>
        <source>Server changed. VPN disconnected – tap Connect to use the new server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="shareTextCopied">
        <location line="+2"/>
        <source>Share text copied. Paste it where you want to share it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="importQrPicture">
        <location line="+3"/>
        <source>Import from QR code picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="qrPictureTitle">
        <location line="+2"/>
        <source>Choose a picture with a QR code</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="qrPictureFiles">
        <location line="+2"/>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="qrNoCode">
        <location line="+2"/>
        <source>No QR code found in the picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="qrPictureUnreadable">
        <location line="+2"/>
        <source>The picture could not be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="showQrCode">
        <location line="+2"/>
        <source>Show QR code</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="qrScanHint">
        <location line="+2"/>
        <source>Scan this code with the camera of another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="qrTooLong">
        <location line="+2"/>
        <source>Too long to show as a QR code</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="tunnelSilent">
        <location line="+2"/>
        <source>Connected to the core, but the server does not answer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="serverRefused">
        <location line="+2"/>
        <source>it refuses the connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="serverTimedOut">
        <location line="+2"/>
        <source>no answer within 5 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="serverNotFound">
        <location line="+2"/>
        <source>its address cannot be found</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="serverUnreachable">
        <location line="+2"/>
        <source>the network cannot reach it</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="connectedNoAnswer">
        <location line="+2"/>
        <source>Connected – server not answering</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="coreStoppedCode">
        <location line="+2"/>
        <source>The core stopped unexpectedly (exit code %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="coreStoppedSignal">
        <location line="+2"/>
        <source>The core stopped unexpectedly (ended by signal %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="copyDetails">
        <location line="+2"/>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="trayOpen">
        <location line="+2"/>
        <source>Open ORVIK VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="trayQuit">
        <location line="+2"/>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="keepInTray">
        <location line="+2"/>
        <source>Keep running in the tray when the window is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="startWithSession">
        <location line="+2"/>
        <source>Start ORVIK VPN when I sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="settingOn">
        <location line="+2"/>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="settingOff">
        <location line="+2"/>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="connectionEnded">
        <location line="+2"/>
        <source>ORVIK VPN disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="connectionLost">
        <location line="+2"/>
        <source>The connection stopped unexpectedly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="desktop">
        <location line="+2"/>
        <source>Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="back">
        <location line="+2"/>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
