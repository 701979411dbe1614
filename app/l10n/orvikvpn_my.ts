<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="my" sourcelanguage="en">
<context>
    <name></name>
    <message id="menu">
        <location filename="app_texts.cpp" line="+13"/>
        <source>Menu</source>
        <translation>မီနူး</translation>
    </message>
    <message id="connected">
        <location line="+2"/>
        <source>Connected</source>
        <translation>ချိတ်ဆက်ထားသည်</translation>
    </message>
    <message id="connect">
        <location line="+2"/>
        <source>Connect</source>
        <translation>ချိတ်ဆက်မည်</translation>
    </message>
    <message id="welcome">
        <location line="+2"/>
        <source>Welcome</source>
        <translation>ကြိုဆိုပါသည်</translation>
    </message>
    <message id="consentAgree1">
        <location line="+2"/>
        <source>By continuing, you agree to our </source>
        <translation>ဆက်လက်အသုံးပြုခြင်းဖြင့် ကျွန်ုပ်တို့၏ </translation>
    </message>
    <message id="consentAnd">
        <location line="+2"/>
        <source> and </source>
        <translation> နှင့် </translation>
    </message>
    <message id="consentAgree2">
        <location line="+2"/>
        <source>.</source>
        <translation> ကို သဘောတူပါသည်။</translation>
    </message>
    <message id="agreeContinue">
        <location line="+2"/>
        <source>Agree &amp; Continue</source>
        <translation>သဘောတူပြီး ဆက်သွားမည်</translation>
    </message>
    <message id="testing">
        <location line="+2"/>
        <source>Testing servers</source>
        <translation>ဆာဗာများကို စမ်းသပ်နေသည်</translation>
    </message>
    <message id="testServer">
        <location line="+2"/>
        <source>Test speed</source>
        <translation>အမြန်နှုန်း စမ်းသပ်ရန်</translation>
    </message>
    <message id="online">
        <location line="+2"/>
        <source>online</source>
        <translation>အွန်လိုင်း</translation>
    </message>
    <message id="welcomeSub">
        <location line="+2"/>
        <source>to ORVIK VPN</source>
        <translation>ORVIK VPN သို့</translation>
    </message>
    <message id="disconnect">
        <location line="+2"/>
        <source>Disconnect</source>
        <translation>ချိတ်ဆက်မှု ဖြတ်မည်</translation>
    </message>
    <message id="shareApp">
        <location line="+2"/>
        <source>Share ORVIK VPN</source>
        <translation>ORVIK VPN ကို မျှဝေရန်</translation>
    </message>
    <message id="addConfigMenu">
        <location line="+2"/>
        <source>Add server / key</source>
        <translation>ဆာဗာ / ကီး ထည့်ရန်</translation>
    </message>
    <message id="connecting">
        <location line="+2"/>
        <source>Connecting…</source>
        <translation>ချိတ်ဆက်နေသည်…</translation>
    </message>
    <message id="disconnecting">
        <location line="+2"/>
        <source>Disconnecting…</source>
        <translation>ချိတ်ဆက်မှု ဖြတ်နေသည်…</translation>
    </message>
    <message id="disconnected">
        <location line="+2"/>
        <source>Not Connected</source>
        <translation>ချိတ်ဆက်မထားပါ</translation>
    </message>
    <message id="autoDisconnected">
        <location line="+2"/>
        <source>Disconnected automatically after 18 hours to save your data. Tap Connect to use it again.</source>
        <translation>သင့်ဒေတာ သက်သာစေရန် ၁၈ နာရီ ပြည့်သဖြင့် အလိုအလျောက် ချိတ်ဆက်မှု ဖြတ်လိုက်ပါသည်။ ပြန်သုံးရန် &quot;ချိတ်ဆက်မည်&quot; ကို နှိပ်ပါ။</translation>
    </message>
    <message id="sessionEndingSoon">
        <location line="+2"/>
        <source>To save your data, this session ends in 10 minutes.</source>
        <translation>သင့်ဒေတာ သက်သာစေရန် ဤချိတ်ဆက်မှုသည် ၁၀ မိနစ်အတွင်း ပြီးဆုံးပါမည်။</translation>
    </message>
    <message id="keepConnected">
        <location line="+2"/>
        <source>Keep connected</source>
        <translation>ဆက်ချိတ်ထားမည်</translation>
    </message>
    <message id="accountEnded">
        <location line="+2"/>
        <source>Your plan has ended, so the VPN was disconnected.</source>
        <translation>သင့်အစီအစဉ် သက်တမ်းကုန်သွားသဖြင့် VPN ချိတ်ဆက်မှုကို ဖြတ်လိုက်ပါသည်။</translation>
    </message>
    <message id="download">
        <location line="+2"/>
        <source>Download</source>
        <translation>ဒေါင်းလုဒ်</translation>
    </message>
    <message id="upload">
        <location line="+2"/>
        <source>Upload</source>
        <translation>အပ်လုဒ်</translation>
    </message>
    <message id="ping">
        <location line="+2"/>
        <source>Ping</source>
        <translation>ပင်း</translation>
    </message>
    <message id="noServers">
        <location line="+2"/>
        <source>No server yet</source>
        <translation>ဆာဗာ မရှိသေးပါ</translation>
    </message>
    <message id="addServer">
        <location line="+2"/>
        <source>Add Server</source>
        <translation>ဆာဗာ ထည့်ရန်</translation>
    </message>
    <message id="unlimited">
        <location line="+2"/>
        <source>Unlimited</source>
        <translation>အကန့်အသတ်မရှိ</translation>
    </message>
    <message id="readyToConnect">
        <location line="+2"/>
        <source>Selected – just tap Connect</source>
        <translation>ရွေးပြီးပါပြီ – &quot;ချိတ်ဆက်မည်&quot; ကို နှိပ်ရုံသာ</translation>
    </message>
    <message id="freeServerNotice">
        <location line="+2"/>
        <source>⚠ You are connected to a free public server – it may be slow or not secure. Tap to get ORVIK VPN Premium private servers.</source>
        <translation>⚠ အခမဲ့ အများသုံး ဆာဗာနှင့် ချိတ်ဆက်ထားသည် – နှေးနိုင်ပြီး လုံခြုံမှု မရှိနိုင်ပါ။ ORVIK VPN ပရီမီယံ ကိုယ်ပိုင်ဆာဗာများ ရယူရန် နှိပ်ပါ။</translation>
    </message>
    <message id="startsOnFirstUse">
        <location line="+2"/>
        <source>Starts on first connect</source>
        <translation>ပထမဆုံး ချိတ်ဆက်ချိန်မှ စတင်မည်</translation>
    </message>
    <message id="daysLeft">
        <location line="+2"/>
        <source>days left</source>
        <translation>ရက် ကျန်သည်</translation>
    </message>
    <message id="expired">
        <location line="+2"/>
        <source>Expired</source>
        <translation>သက်တမ်းကုန်ပြီ</translation>
    </message>
    <message id="outOfData">
        <location line="+2"/>
        <source>Out of data</source>
        <translation>ဒေတာ ကုန်သွားပြီ</translation>
    </message>
    <message id="joinTelegram">
        <location line="+2"/>
        <source>Join Telegram Group</source>
        <translation>Telegram အုပ်စုသို့ ဝင်ရန်</translation>
    </message>
    <message id="servers">
        <location line="+2"/>
        <source>Servers</source>
        <translation>ဆာဗာများ</translation>
    </message>
    <message id="searchHint">
        <location line="+2"/>
        <source>Search by name, protocol or address</source>
        <translation>အမည်၊ ပရိုတိုကော သို့မဟုတ် လိပ်စာဖြင့် ရှာရန်</translation>
    </message>
    <message id="noResults">
        <location line="+2"/>
        <source>No servers found</source>
        <translation>ဆာဗာ ရှာမတွေ့ပါ</translation>
    </message>
    <message id="fastest">
        <location line="+2"/>
        <source>Fastest</source>
        <translation>အမြန်ဆုံး</translation>
    </message>
    <message id="pingAll">
        <location line="+2"/>
        <source>Test all</source>
        <translation>အားလုံး စမ်းသပ်ရန်</translation>
    </message>
    <message id="addConfig">
        <location line="+2"/>
        <source>Add Config</source>
        <translation>ကွန်ဖစ် ထည့်ရန်</translation>
    </message>
    <message id="addConfigDesc">
        <location line="+2"/>
        <source>VLESS • VMess • Trojan • Shadowsocks • Hysteria2 • SOCKS</source>
        <translation>VLESS • VMess • Trojan • Shadowsocks • Hysteria2 • SOCKS</translation>
    </message>
    <message id="pasteClipboard">
        <location line="+2"/>
        <source>Import from clipboard</source>
        <translation>ကလစ်ဘုတ်မှ ထည့်သွင်းရန်</translation>
    </message>
    <message id="enterManually">
        <location line="+2"/>
        <source>Enter link / key</source>
        <translation>လင့်ခ် / ကီး ရိုက်ထည့်ရန်</translation>
    </message>
    <message id="addSubscription">
        <location line="+2"/>
        <source>Add subscription URL</source>
        <translation>စာရင်းသွင်း URL ထည့်ရန်</translation>
    </message>
    <message id="linkHint">
        <location line="+2"/>
        <source>Paste vless://, vmess://, trojan://, ss://, hy2:// or https:// subscription</source>
        <translation>vless://, vmess://, trojan://, ss://, hy2:// သို့မဟုတ် https:// စာရင်းသွင်းလင့်ခ်ကို ကူးထည့်ပါ</translation>
    </message>
    <message id="import">
        <location line="+2"/>
        <source>Import</source>
        <translation>ထည့်သွင်းမည်</translation>
    </message>
    <message id="cancel">
        <location line="+2"/>
        <source>Cancel</source>
        <translation>ပယ်ဖျက်မည်</translation>
    </message>
    <message id="delete">
        <location line="+2"/>
        <source>Delete</source>
        <translation>ဖျက်မည်</translation>
    </message>
    <message id="copyLink">
        <location line="+2"/>
        <source>Copy link</source>
        <translation>လင့်ခ် ကူးယူရန်</translation>
    </message>
    <message id="rename">
        <location line="+2"/>
        <source>Rename</source>
        <translation>အမည်ပြောင်းရန်</translation>
    </message>
    <message id="refresh">
        <location line="+2"/>
        <source>Update</source>
        <translation>အပ်ဒိတ်လုပ်ရန်</translation>
    </message>
    <message id="name">
        <location line="+2"/>
        <source>Name</source>
        <translation>အမည်</translation>
    </message>
    <message id="save">
        <location line="+2"/>
        <source>Save</source>
        <translation>သိမ်းမည်</translation>
    </message>
    <message id="added">
        <location line="+2"/>
        <source>server(s) added</source>
        <translation>ဆာဗာ ထည့်ပြီးပါပြီ</translation>
    </message>
    <message id="alreadyAdded">
        <location line="+2"/>
        <source>Already added – selected</source>
        <translation>ထည့်ပြီးသားဖြစ်သည် – ရွေးထားပါသည်</translation>
    </message>
    <message id="clipboardEmpty">
        <location line="+2"/>
        <source>Clipboard is empty</source>
        <translation>ကလစ်ဘုတ်တွင် ဘာမှ မရှိပါ</translation>
    </message>
    <message id="copied">
        <location line="+2"/>
        <source>Copied</source>
        <translation>ကူးယူပြီးပါပြီ</translation>
    </message>
    <message id="vpnSettings">
        <location line="+2"/>
        <source>VPN Settings</source>
        <translation>VPN ဆက်တင်များ</translation>
    </message>
    <message id="language">
        <location line="+2"/>
        <source>Language</source>
        <translation>ဘာသာစကား</translation>
    </message>
    <message id="theme">
        <location line="+2"/>
        <source>Theme</source>
        <translation>အပြင်အဆင်</translation>
    </message>
    <message id="about">
        <location line="+2"/>
        <source>About Us</source>
        <translation>ကျွန်ုပ်တို့အကြောင်း</translation>
    </message>
    <message id="rateApp">
        <location line="+2"/>
        <source>Rate This App</source>
        <translation>ဤအက်ပ်ကို အဆင့်သတ်မှတ်ရန်</translation>
    </message>
    <message id="appVersion">
        <location line="+2"/>
        <source>App Version</source>
        <translation>အက်ပ် ဗားရှင်း</translation>
    </message>
    <message id="privacy">
        <location line="+2"/>
        <source>Privacy Policy</source>
        <translation>ကိုယ်ရေးအချက်အလက် မူဝါဒ</translation>
    </message>
    <message id="terms">
        <location line="+2"/>
        <source>Terms of Service</source>
        <translation>ဝန်ဆောင်မှု စည်းမျဉ်းများ</translation>
    </message>
    <message id="general">
        <location line="+2"/>
        <source>General</source>
        <translation>အထွေထွေ</translation>
    </message>
    <message id="support">
        <location line="+2"/>
        <source>Support</source>
        <translation>အကူအညီ</translation>
    </message>
    <message id="buyPlan">
        <location line="+2"/>
        <source>Buy</source>
        <translation>ဝယ်မည်</translation>
    </message>
    <message id="iHaveKey">
        <location line="+2"/>
        <source>I already have a key</source>
        <translation>ကီး ရှိပြီးသားပါ</translation>
    </message>
    <message id="plansTitle">
        <location line="+2"/>
        <source>ORVIK VPN Premium</source>
        <translation>ORVIK VPN ပရီမီယံ</translation>
    </message>
    <message id="plansSubtitle">
        <location line="+2"/>
        <source>Unlimited data on high-speed private servers. One device per key. Pick your time.</source>
        <translation>မြန်နှုန်းမြင့် ကိုယ်ပိုင်ဆာဗာများတွင် ဒေတာ အကန့်အသတ်မရှိ။ ကီးတစ်ခုလျှင် စက်တစ်လုံး။ လိုသလောက် ကာလကို ရွေးပါ။</translation>
    </message>
    <message id="device">
        <location line="+2"/>
        <source>device</source>
        <translation>စက်</translation>
    </message>
    <message id="month">
        <location line="+2"/>
        <source>month</source>
        <translation>လ</translation>
    </message>
    <message id="months">
        <location line="+2"/>
        <source>months</source>
        <translation>လ</translation>
    </message>
    <message id="unlimitedData">
        <location line="+2"/>
        <source>Unlimited data</source>
        <translation>ဒေတာ အကန့်အသတ်မရှိ</translation>
    </message>
    <message id="endsOn">
        <location line="+2"/>
        <source>Ends</source>
        <translation>ကုန်ဆုံးရက်</translation>
    </message>
    <message id="freeBadge">
        <location line="+2"/>
        <source>FREE SERVER</source>
        <translation>အခမဲ့ ဆာဗာ</translation>
    </message>
    <message id="freeTimeUp">
        <location line="+2"/>
        <source>Your free 30 minutes are over. Connect again, or get Premium.</source>
        <translation>အခမဲ့ မိနစ် ၃၀ ပြည့်သွားပါပြီ။ ပြန်ချိတ်ဆက်ပါ၊ သို့မဟုတ် ပရီမီယံ ရယူပါ။</translation>
    </message>
    <message id="howItWorks">
        <location line="+2"/>
        <source>How it works</source>
        <translation>အသုံးပြုပုံ</translation>
    </message>
    <message id="step1">
        <location line="+2"/>
        <source>Choose a plan and tap Buy</source>
        <translation>အစီအစဉ်တစ်ခု ရွေးပြီး &quot;ဝယ်မည်&quot; ကို နှိပ်ပါ</translation>
    </message>
    <message id="step2">
        <location line="+2"/>
        <source>Pay on Telegram and receive your key</source>
        <translation>Telegram တွင် ငွေပေးချေပြီး ကီးကို ရယူပါ</translation>
    </message>
    <message id="step3">
        <location line="+2"/>
        <source>Tap &quot;I already have a key&quot; and paste it</source>
        <translation>&quot;ကီး ရှိပြီးသားပါ&quot; ကို နှိပ်ပြီး ကီးကို ကူးထည့်ပါ</translation>
    </message>
    <message id="themeSystem">
        <location line="+2"/>
        <source>System default</source>
        <translation>စနစ်အတိုင်း</translation>
    </message>
    <message id="themeLight">
        <location line="+2"/>
        <source>Light</source>
        <translation>အလင်း</translation>
    </message>
    <message id="themeDark">
        <location line="+2"/>
        <source>Dark</source>
        <translation>အမှောင်</translation>
    </message>
    <message id="bypassLan">
        <location line="+2"/>
        <source>Bypass LAN</source>
        <translation>LAN ကို ကျော်ရန်</translation>
    </message>
    <message id="bypassLanDesc">
        <location line="+2"/>
        <source>Local network (192.168.x.x, 10.x.x.x) does not go through VPN</source>
        <translation>ဒေသတွင်း ကွန်ရက် (192.168.x.x, 10.x.x.x) သည် VPN ကို ဖြတ်မသွားပါ</translation>
    </message>
    <message id="sniffing">
        <location line="+2"/>
        <source>Traffic sniffing</source>
        <translation>ဒေတာ စီးဆင်းမှု စစ်ဆေးခြင်း</translation>
    </message>
    <message id="sniffingDesc">
        <location line="+2"/>
        <source>Improves domain routing for HTTP/TLS traffic</source>
        <translation>HTTP/TLS ဒေတာအတွက် ဒိုမိန်းအလိုက် လမ်းကြောင်းခွဲခြင်းကို ပိုကောင်းစေသည်</translation>
    </message>
    <message id="autoUpdate">
        <location line="+2"/>
        <source>Auto-update subscriptions</source>
        <translation>စာရင်းသွင်းမှုများကို အလိုအလျောက် အပ်ဒိတ်လုပ်ရန်</translation>
    </message>
    <message id="autoUpdateDesc">
        <location line="+2"/>
        <source>Refresh servers and data usage on app start</source>
        <translation>အက်ပ်ဖွင့်ချိန်တွင် ဆာဗာများနှင့် ဒေတာသုံးစွဲမှုကို ပြန်လည်ရယူသည်</translation>
    </message>
    <message id="dns">
        <location line="+2"/>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message id="customDns">
        <location line="+2"/>
        <source>Custom DNS (comma separated)</source>
        <translation>စိတ်ကြိုက် DNS (ကော်မာဖြင့် ခွဲပါ)</translation>
    </message>
    <message id="pingUrl">
        <location line="+2"/>
        <source>Delay test URL</source>
        <translation>ပင်း စမ်းသပ်ရန် URL</translation>
    </message>
    <message id="coreVersion">
        <location line="+2"/>
        <source>Xray core</source>
        <translation>Xray အင်ဂျင်</translation>
    </message>
    <message id="emptyServersTitle">
        <location line="+2"/>
        <source>No servers yet</source>
        <translation>ဆာဗာများ မရှိသေးပါ</translation>
    </message>
    <message id="emptyServersDesc">
        <location line="+2"/>
        <source>Add a VPN key or subscription link to get started.</source>
        <translation>စတင်ရန် VPN ကီး သို့မဟုတ် စာရင်းသွင်းလင့်ခ် တစ်ခု ထည့်ပါ။</translation>
    </message>
    <message id="timeout">
        <location line="+2"/>
        <source>timeout</source>
        <translation>အချိန်ကုန်</translation>
    </message>
    <message id="reconnectHint">
        <location line="+2"/>
        <source>Server changed. VPN disconnected – tap Connect to use the new server.</source>
        <translation>ဆာဗာ ပြောင်းလိုက်သဖြင့် VPN ချိတ်ဆက်မှု ဖြတ်လိုက်ပါသည် – ဆာဗာအသစ်ကို သုံးရန် &quot;ချိတ်ဆက်မည်&quot; ကို နှိပ်ပါ။</translation>
    </message>
    <message id="shareTextCopied">
        <location line="+2"/>
        <source>Share text copied. Paste it where you want to share it.</source>
        <translation>မျှဝေရန် စာသားကို ကူးယူပြီးပါပြီ။ မျှဝေလိုသည့်နေရာတွင် ကူးထည့်ပါ။</translation>
    </message>
    <message id="importQrPicture">
        <location line="+3"/>
        <source>Import from QR code picture</source>
        <translation>QR ကုဒ် ပုံမှ ထည့်သွင်းရန်</translation>
    </message>
    <message id="qrPictureTitle">
        <location line="+2"/>
        <source>Choose a picture with a QR code</source>
        <translation>QR ကုဒ်ပါသော ပုံကို ရွေးပါ</translation>
    </message>
    <message id="qrPictureFiles">
        <location line="+2"/>
        <source>Pictures</source>
        <translation>ပုံများ</translation>
    </message>
    <message id="qrNoCode">
        <location line="+2"/>
        <source>No QR code found in the picture</source>
        <translation>ပုံထဲတွင် QR ကုဒ် မတွေ့ပါ</translation>
    </message>
    <message id="qrPictureUnreadable">
        <location line="+2"/>
        <source>The picture could not be opened</source>
        <translation>ပုံကို ဖွင့်၍ မရပါ</translation>
    </message>
    <message id="showQrCode">
        <location line="+2"/>
        <source>Show QR code</source>
        <translation>QR ကုဒ် ပြရန်</translation>
    </message>
    <message id="qrScanHint">
        <location line="+2"/>
        <source>Scan this code with the camera of another device</source>
        <translation>ဤကုဒ်ကို အခြားစက်ပစ္စည်း၏ ကင်မရာဖြင့် စကင်ဖတ်ပါ</translation>
    </message>
    <message id="qrTooLong">
        <location line="+2"/>
        <source>Too long to show as a QR code</source>
        <translation>QR ကုဒ်အဖြစ် ပြရန် ရှည်လွန်းပါသည်</translation>
    </message>
    <message id="tunnelSilent">
        <location line="+2"/>
        <source>Connected to the core, but the server does not answer: %1</source>
        <translation>အင်ဂျင်နှင့် ချိတ်ဆက်ထားသော်လည်း ဆာဗာက တုံ့ပြန်မှု မရှိပါ- %1</translation>
    </message>
    <message id="serverRefused">
        <location line="+2"/>
        <source>it refuses the connection</source>
        <translation>ချိတ်ဆက်မှုကို ငြင်းပယ်နေသည်</translation>
    </message>
    <message id="serverTimedOut">
        <location line="+2"/>
        <source>no answer within 5 seconds</source>
        <translation>၅ စက္ကန့်အတွင်း တုံ့ပြန်မှု မရှိပါ</translation>
    </message>
    <message id="serverNotFound">
        <location line="+2"/>
        <source>its address cannot be found</source>
        <translation>၎င်း၏ လိပ်စာကို ရှာမတွေ့ပါ</translation>
    </message>
    <message id="serverUnreachable">
        <location line="+2"/>
        <source>the network cannot reach it</source>
        <translation>ကွန်ရက်မှ ၎င်းထံ မရောက်နိုင်ပါ</translation>
    </message>
    <message id="connectedNoAnswer">
        <location line="+2"/>
        <source>Connected – server not answering</source>
        <translation>ချိတ်ဆက်ထားသည် – ဆာဗာ တုံ့ပြန်မှု မရှိ</translation>
    </message>
    <message id="coreStoppedCode">
        <location line="+2"/>
        <source>The core stopped unexpectedly (exit code %1).</source>
        <translation>အင်ဂျင် မမျှော်လင့်ဘဲ ရပ်သွားပါသည် (ထွက်ကုဒ် %1)။</translation>
    </message>
    <message id="coreStoppedSignal">
        <location line="+2"/>
        <source>The core stopped unexpectedly (ended by signal %1).</source>
        <translation>အင်ဂျင် မမျှော်လင့်ဘဲ ရပ်သွားပါသည် (အချက်ပြ %1 ဖြင့် ရပ်စဲ)။</translation>
    </message>
    <message id="copyDetails">
        <location line="+2"/>
        <source>Copy</source>
        <translation>ကူးယူရန်</translation>
    </message>
    <message id="trayOpen">
        <location line="+2"/>
        <source>Open ORVIK VPN</source>
        <translation>ORVIK VPN ကို ဖွင့်မည်</translation>
    </message>
    <message id="trayQuit">
        <location line="+2"/>
        <source>Quit</source>
        <translation>ထွက်မည်</translation>
    </message>
    <message id="keepInTray">
        <location line="+2"/>
        <source>Keep running in the tray when the window is closed</source>
        <translation>ဝင်းဒိုးကို ပိတ်သည့်အခါ tray တွင် ဆက်လက်ဖွင့်ထားမည်</translation>
    </message>
    <message id="startWithSession">
        <location line="+2"/>
        <source>Start ORVIK VPN when I sign in</source>
        <translation>ကွန်ပျူတာသို့ ဝင်သည့်အခါ ORVIK VPN ကို စတင်မည်</translation>
    </message>
    <message id="settingOn">
        <location line="+2"/>
        <source>On</source>
        <translation>ဖွင့်</translation>
    </message>
    <message id="settingOff">
        <location line="+2"/>
        <source>Off</source>
        <translation>ပိတ်</translation>
    </message>
    <message id="connectionEnded">
        <location line="+2"/>
        <source>ORVIK VPN disconnected</source>
        <translation>ORVIK VPN ချိတ်ဆက်မှု ပြတ်သွားပါပြီ</translation>
    </message>
    <message id="connectionLost">
        <location line="+2"/>
        <source>The connection stopped unexpectedly.</source>
        <translation>ချိတ်ဆက်မှု မမျှော်လင့်ဘဲ ရပ်သွားပါသည်။</translation>
    </message>
    <message id="desktop">
        <location line="+2"/>
        <source>Desktop</source>
        <translation>ဒက်စ်တော့</translation>
    </message>
    <message id="back">
        <location line="+2"/>
        <source>Back</source>
        <translation>နောက်သို့</translation>
    </message>
</context>
</TS>
