import QtQuick
import OrvikVpn

// The privacy policy, in English and Burmese.
LegalPage {
    objectName: "privacyPolicyPage"
    title: qsTrId("privacy")
    intro: "Last updated: 1 December 2026\n\nနောက်ဆုံး ပြင်ဆင်သည့်နေ့ − ၂၀၂၆ ခုနှစ်၊ ဒီဇင်ဘာလ ၁ ရက်"
    footer: "By using ORVIK VPN you accept this Privacy Policy.\nORVIK VPN ကို အသုံးပြုခြင်းဖြင့် ဤကိုယ်ရေးအချက်အလက် မူဝါဒကို သင် လက်ခံပါသည်။"
    sections: [
        ["1. About the app / အက်ပ်အကြောင်း",
         "ORVIK VPN is a desktop VPN client. It connects your computer to the proxy servers you add – our own servers, the built-in free server or servers of other providers – through the Xray core, which runs on your computer. This policy explains what the app keeps, where, and why."
         + "\n\n"
         + "ORVIK VPN သည် ကွန်ပျူတာအတွက် VPN အက်ပ်တစ်ခု ဖြစ်သည်။ သင်ထည့်သွင်းထားသော ဆာဗာများ (ကျွန်ုပ်တို့၏ ဆာဗာများ၊ အက်ပ်တွင် ပါဝင်သော အခမဲ့ ဆာဗာ သို့မဟုတ် အခြား ဝန်ဆောင်မှုပေးသူများ၏ ဆာဗာများ) နှင့် သင့်ကွန်ပျူတာကို သင့်ကွန်ပျူတာပေါ်တွင် အလုပ်လုပ်နေသော Xray core မှတစ်ဆင့် ချိတ်ဆက်ပေးသည်။ ဤမူဝါဒတွင် အက်ပ်က မည်သည့် အချက်အလက်များကို မည်သည့်နေရာတွင် အဘယ်ကြောင့် သိမ်းဆည်းသည်ကို ရှင်းပြထားသည်။"],
        ["2. Stored on your device / သင့်စက်ပေါ်တွင် သိမ်းဆည်းထားသည့် အချက်အလက်များ",
         "Your server list, subscription addresses, connection settings, selected server, usage counters of free and timed sessions, and your language, theme and consent choices are kept only in a settings file in your user account's application-data folder. While a connection starts and runs, the app also writes the core's configuration file, which holds the selected server's credentials, and a copy of your previous proxy settings so that it can put them back. None of this is sent to us."
         + "\n\n"
         + "သင်၏ ဆာဗာစာရင်း၊ subscription လိပ်စာများ၊ ချိတ်ဆက်မှု ဆက်တင်များ၊ ရွေးထားသော ဆာဗာ၊ အခမဲ့နှင့် အချိန်ကန့်သတ်ထားသော ချိတ်ဆက်မှုများ၏ အသုံးပြုမှု မှတ်တမ်းများ၊ ဘာသာစကား၊ အသွင်အပြင်နှင့် သဘောတူညီချက် ရွေးချယ်မှုများကို သင့်အသုံးပြုသူအကောင့်၏ application-data ဖိုင်တွဲထဲရှိ ဆက်တင်ဖိုင်တစ်ခုတွင်သာ သိမ်းဆည်းထားသည်။ ချိတ်ဆက်မှု စတင်ချိန်နှင့် ချိတ်ဆက်ထားစဉ် အက်ပ်သည် ရွေးထားသော ဆာဗာ၏ ဝင်ရောက်ခွင့် အချက်အလက်များ ပါဝင်သည့် core ၏ ဆက်တင်ဖိုင်ကိုလည်းကောင်း၊ သင်၏ ယခင် proxy ဆက်တင်များကို ပြန်ထားပေးနိုင်ရန် ၎င်းတို့၏ မိတ္တူကိုလည်းကောင်း ရေးသားသိမ်းဆည်းသည်။ ဤအချက်အလက်များ တစ်ခုမှ ကျွန်ုပ်တို့ထံ ပေးပို့ခြင်း မရှိပါ။"],
        ["3. On our servers / ကျွန်ုပ်တို့၏ ဆာဗာများပေါ်တွင်",
         "Our servers carry your traffic to the internet. We do not record the websites you visit, the content of your traffic or the DNS requests you make. To run the service we process your IP address, the key you connect with and the amount of data used only while a connection lasts; for Premium keys we keep the data used and the key's expiry date so that the plan can be applied."
         + "\n\n"
         + "ကျွန်ုပ်တို့၏ ဆာဗာများသည် သင်၏ အင်တာနက် အသွားအလာကို အင်တာနက်သို့ သယ်ဆောင်ပေးသည်။ သင်ဝင်ကြည့်သော ဝက်ဘ်ဆိုက်များ၊ သင်၏ အသွားအလာ အကြောင်းအရာများနှင့် သင်ပြုလုပ်သော DNS တောင်းဆိုမှုများကို ကျွန်ုပ်တို့ မှတ်တမ်းမတင်ပါ။ ဝန်ဆောင်မှု လည်ပတ်နိုင်ရန် သင်၏ IP လိပ်စာ၊ ချိတ်ဆက်ရာတွင် သုံးသော key နှင့် သုံးစွဲသည့် ဒေတာပမာဏကို ချိတ်ဆက်ထားသည့် အချိန်အတွင်းသာ အသုံးပြုသည်။ Premium key များအတွက်မူ အစီအစဉ်အတိုင်း ဆောင်ရွက်နိုင်ရန် သုံးစွဲပြီးသော ဒေတာပမာဏနှင့် key သက်တမ်းကုန်ဆုံးမည့်ရက်ကို သိမ်းဆည်းထားသည်။"],
        ["4. Ads / ကြော်ငြာများ",
         "The desktop app shows no advertisements and contains no advertising or tracking code."
         + "\n\n"
         + "ကွန်ပျူတာသုံး အက်ပ်တွင် ကြော်ငြာများ မပြသပါ။ ကြော်ငြာကုဒ် သို့မဟုတ် အသုံးပြုသူကို ခြေရာခံသည့် ကုဒ်များလည်း မပါဝင်ပါ။"],
        ["5. Purchases / ဝယ်ယူမှုများ",
         "Premium keys are sold outside the app, in a chat with our sales account on Telegram. We receive what you send us there, such as your Telegram user name and proof of payment, and use it only to deliver your key and to help you. The app itself handles no payments and no card details."
         + "\n\n"
         + "Premium key များကို အက်ပ်ပြင်ပ၊ Telegram ပေါ်ရှိ ကျွန်ုပ်တို့၏ အရောင်းအကောင့်နှင့် စကားပြောခန်းတွင် ရောင်းချသည်။ ထိုနေရာတွင် သင်ပေးပို့သော Telegram အသုံးပြုသူအမည်နှင့် ငွေပေးချေမှု အထောက်အထား စသည်တို့ကို key ပေးပို့ရန်နှင့် သင့်ကို ကူညီရန်အတွက်သာ အသုံးပြုသည်။ အက်ပ်ကိုယ်တိုင်က ငွေပေးချေမှုနှင့် ကတ်အချက်အလက် မည်သည့်အရာကိုမျှ ကိုင်တွယ်ခြင်း မရှိပါ။"],
        ["6. Permissions / ခွင့်ပြုချက်များ",
         "While you are connected the app points your user account's system proxy setting at the core on your computer, and puts your previous setting back when you disconnect, or at the next start after a crash. It reads the clipboard only when you choose to paste, and opens links in your browser or in Telegram only when you tap them. It needs no administrator rights."
         + "\n\n"
         + "ချိတ်ဆက်ထားစဉ် အက်ပ်သည် သင့်အသုံးပြုသူအကောင့်၏ စနစ် proxy ဆက်တင်ကို သင့်ကွန်ပျူတာပေါ်ရှိ core သို့ ညွှန်ထားပြီး ချိတ်ဆက်မှုကို ဖြတ်သည့်အခါ သို့မဟုတ် ရုတ်တရက် ပိတ်သွားပြီးနောက် နောက်တစ်ကြိမ် ဖွင့်သည့်အခါ ယခင် ဆက်တင်ကို ပြန်ထားပေးသည်။ သင် ကူးထည့်ရန် ရွေးမှသာ ကလစ်ဘုတ်ကို ဖတ်ပြီး သင်နှိပ်မှသာ လင့်ခ်များကို ဘရောက်ဇာ သို့မဟုတ် Telegram တွင် ဖွင့်ပေးသည်။ စီမံခန့်ခွဲသူ ခွင့်ပြုချက် မလိုအပ်ပါ။"],
        ["7. Sharing / မျှဝေခြင်း",
         "We do not sell, rent or trade personal information. When you share the app, only the text you see is passed to the service you pick. We give information to authorities only when the law requires it, and we hold no record of your browsing to give."
         + "\n\n"
         + "ကျွန်ုပ်တို့သည် ကိုယ်ရေးအချက်အလက်များကို ရောင်းချခြင်း၊ ငှားရမ်းခြင်း သို့မဟုတ် အလဲအလှယ်ပြုခြင်း မပြုပါ။ အက်ပ်ကို မျှဝေသည့်အခါ သင်မြင်ရသော စာသားကိုသာ သင်ရွေးသည့် ဝန်ဆောင်မှုထံ ပေးပို့သည်။ ဥပဒေအရ လိုအပ်မှသာ အာဏာပိုင်များထံ အချက်အလက် ပေးအပ်မည်ဖြစ်ပြီး ပေးအပ်စရာ သင်၏ အင်တာနက် သုံးစွဲမှု မှတ်တမ်းလည်း ကျွန်ုပ်တို့ထံ မရှိပါ။"],
        ["8. Keeping and deleting data / အချက်အလက် သိမ်းဆည်းခြင်းနှင့် ဖျက်ခြင်း",
         "What the app stores stays on your computer until you remove it: deleting a server or a subscription removes it from the settings file, and deleting the app's folders in your application-data folder removes everything. Messages with our sales account are kept while your key is valid and for up to one year after."
         + "\n\n"
         + "အက်ပ်က သိမ်းဆည်းထားသော အချက်အလက်များသည် သင်ဖယ်ရှားသည်အထိ သင့်ကွန်ပျူတာပေါ်တွင်သာ ရှိနေသည်။ ဆာဗာ သို့မဟုတ် subscription တစ်ခုကို ဖျက်လျှင် ဆက်တင်ဖိုင်ထဲမှ ဖယ်ရှားသွားပြီး application-data ဖိုင်တွဲထဲရှိ အက်ပ်၏ ဖိုင်တွဲများကို ဖျက်လျှင် အားလုံး ပျက်သွားမည်။ ကျွန်ုပ်တို့၏ အရောင်းအကောင့်နှင့် ပြောဆိုထားသော စာများကို သင်၏ key သက်တမ်းရှိနေစဉ်နှင့် ထို့နောက် တစ်နှစ်အထိ သိမ်းဆည်းထားသည်။"],
        ["9. Children / ကလေးများ",
         "The app is not meant for children under 13, and we do not knowingly collect information from them. A parent or guardian who believes that a child has sent us information can ask us to delete it."
         + "\n\n"
         + "ဤအက်ပ်ကို အသက် ၁၃ နှစ်အောက် ကလေးများအတွက် ရည်ရွယ်ထားခြင်း မရှိပါ။ ၎င်းတို့ထံမှ အချက်အလက်များကို သိလျက်နှင့် မစုဆောင်းပါ။ ကလေးတစ်ဦးက ကျွန်ုပ်တို့ထံ အချက်အလက် ပေးပို့ထားသည်ဟု ယူဆသော မိဘ သို့မဟုတ် အုပ်ထိန်းသူသည် ၎င်းကို ဖျက်ပေးရန် တောင်းဆိုနိုင်သည်။"],
        ["10. Security / လုံခြုံရေး",
         "Connections to our servers are encrypted by each server's protocol, and the app keeps server credentials only in files of your own user account. No method is completely secure, so keep your computer and your keys safe and do not share your keys with others."
         + "\n\n"
         + "ကျွန်ုပ်တို့၏ ဆာဗာများနှင့် ချိတ်ဆက်မှုများကို ဆာဗာတစ်ခုစီ၏ protocol ဖြင့် စာဝှက်ထားပြီး ဆာဗာ ဝင်ရောက်ခွင့် အချက်အလက်များကို သင့်ကိုယ်ပိုင် အသုံးပြုသူအကောင့်၏ ဖိုင်များတွင်သာ သိမ်းဆည်းထားသည်။ မည်သည့်နည်းလမ်းမျှ လုံးဝ လုံခြုံသည် မဟုတ်သဖြင့် သင့်ကွန်ပျူတာနှင့် key များကို လုံခြုံအောင် ထိန်းသိမ်းပြီး key များကို အခြားသူများနှင့် မမျှဝေပါနှင့်။"],
        ["11. Your responsibility / သင်၏ တာဝန်",
         "You are responsible for how you use the app and the servers you connect to, and for following the laws of the place where you use them. Servers that you add from other providers come under those providers' own policies."
         + "\n\n"
         + "အက်ပ်နှင့် သင်ချိတ်ဆက်သော ဆာဗာများကို မည်သို့ အသုံးပြုသည်အတွက်လည်းကောင်း၊ အသုံးပြုသည့်နေရာ၏ ဥပဒေများကို လိုက်နာရန်အတွက်လည်းကောင်း သင့်တွင် တာဝန်ရှိသည်။ အခြား ဝန်ဆောင်မှုပေးသူများထံမှ ထည့်သွင်းထားသော ဆာဗာများသည် ထိုဝန်ဆောင်မှုပေးသူများ၏ ကိုယ်ပိုင်မူဝါဒများ အောက်တွင် ရှိသည်။"],
        ["12. Third-party links / ပြင်ပ လင့်ခ်များ",
         "The app links to Telegram, to app stores and to the sites you share it on. Those services have their own privacy policies, which we do not control."
         + "\n\n"
         + "အက်ပ်တွင် Telegram၊ app store များနှင့် သင်မျှဝေသည့် ဝက်ဘ်ဆိုက်များသို့ လင့်ခ်များ ပါဝင်သည်။ ထိုဝန်ဆောင်မှုများတွင် ကျွန်ုပ်တို့ မထိန်းချုပ်နိုင်သော ၎င်းတို့၏ ကိုယ်ပိုင် ကိုယ်ရေးအချက်အလက် မူဝါဒများ ရှိသည်။"],
        ["13. Changes / ပြောင်းလဲမှုများ",
         "We may update this policy. The date at the top shows the current version, and when a change matters the app asks you to accept the new version before you go on."
         + "\n\n"
         + "ဤမူဝါဒကို ကျွန်ုပ်တို့ ပြင်ဆင်နိုင်သည်။ ထိပ်ဆုံးရှိ ရက်စွဲသည် လက်ရှိ ဗားရှင်းကို ပြသည်။ အရေးကြီးသော ပြောင်းလဲမှု ရှိပါက ဆက်လက်အသုံးမပြုမီ ဗားရှင်းအသစ်ကို လက်ခံရန် အက်ပ်က မေးမြန်းမည်။"],
        ["14. Contact / ဆက်သွယ်ရန်",
         LegalRules.supportEmail + "\n@" + LegalRules.salesHandle]
    ]
}
