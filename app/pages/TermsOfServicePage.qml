import QtQuick
import OrvikVpn

// The terms of service, in English and Burmese.
LegalPage {
    objectName: "termsOfServicePage"
    title: qsTrId("terms")
    intro: "Effective: 1 December 2026\n\nစတင်အသက်ဝင်သည့်နေ့ − ၂၀၂၆ ခုနှစ်၊ ဒီဇင်ဘာလ ၁ ရက်"
    footer: "By using ORVIK VPN you confirm that you accept these Terms of Service.\nORVIK VPN ကို အသုံးပြုခြင်းဖြင့် ဤဝန်ဆောင်မှုဆိုင်ရာ စည်းမျဉ်းများကို လက်ခံကြောင်း သင် အတည်ပြုပါသည်။"
    sections: [
        ["1. Purpose of the App / အက်ပ်၏ ရည်ရွယ်ချက်",
         "ORVIK VPN gives private and open access to the internet, mainly for students, to support learning and education and to help people reach the information they need. It connects through the servers that you add as links, keys or subscriptions."
         + "\n\n"
         + "ORVIK VPN သည် အဓိကအားဖြင့် ကျောင်းသားများအတွက် ပညာသင်ကြားမှုကို ပံ့ပိုးရန်နှင့် လိုအပ်သော သတင်းအချက်အလက်များကို ရယူနိုင်ရန် လုံခြုံ၍ ကန့်သတ်ချက်မရှိသော အင်တာနက် အသုံးပြုခွင့်ကို ပေးသည်။ လင့်ခ်၊ key သို့မဟုတ် subscription အဖြစ် သင်ထည့်သွင်းသော ဆာဗာများမှတစ်ဆင့် ချိတ်ဆက်သည်။"],
        ["2. Who may use it / အသုံးပြုခွင့်ရှိသူများ",
         "You may use the app if you are at least 13 years old and using a VPN is lawful where you are. If you are not yet of age, use it with the permission of a parent or guardian."
         + "\n\n"
         + "အသက် အနည်းဆုံး ၁၃ နှစ် ပြည့်ပြီး သင်ရှိရာနေရာတွင် VPN အသုံးပြုခြင်းသည် ဥပဒေနှင့် ညီညွတ်ပါက ဤအက်ပ်ကို အသုံးပြုနိုင်သည်။ အရွယ်မရောက်သေးပါက မိဘ သို့မဟုတ် အုပ်ထိန်းသူ၏ ခွင့်ပြုချက်ဖြင့် အသုံးပြုပါ။"],
        ["3. Free plan and Premium / အခမဲ့ အစီအစဉ်နှင့် Premium",
         "Every installation has a free server. A connection to a free server ends after 30 minutes, and you can connect again. Premium keys give private high-speed servers for the time and data of the plan you buy, on one device per key; other connections end after 18 hours, with a warning first and a way to extend."
         + "\n\n"
         + "ထည့်သွင်းထားသော အက်ပ်တိုင်းတွင် အခမဲ့ ဆာဗာတစ်ခု ပါဝင်သည်။ အခမဲ့ ဆာဗာနှင့် ချိတ်ဆက်မှုသည် မိနစ် ၃၀ ကြာလျှင် ရပ်သွားပြီး ထပ်မံ ချိတ်ဆက်နိုင်သည်။ Premium key များဖြင့် သင်ဝယ်ယူသော အစီအစဉ်၏ အချိန်နှင့် ဒေတာအတိုင်း ပုဂ္ဂလိက မြန်နှုန်းမြင့် ဆာဗာများကို key တစ်ခုလျှင် စက်တစ်လုံးတွင် အသုံးပြုနိုင်သည်။ အခြား ချိတ်ဆက်မှုများသည် ၁၈ နာရီ ကြာလျှင် ရပ်သွားမည်ဖြစ်ပြီး မရပ်မီ သတိပေးချက်နှင့် အချိန်တိုးနိုင်သည့် နည်းလမ်းကို ပြပေးမည်။"],
        ["4. Acceptable use / ခွင့်ပြုထားသော အသုံးပြုမှု",
         "Do not use the app or our servers for anything unlawful, to attack, scan or overload other systems, to send spam, to spread malware or to harm others. Do not resell, share or publish your keys."
         + "\n\n"
         + "ဤအက်ပ် သို့မဟုတ် ကျွန်ုပ်တို့၏ ဆာဗာများကို ဥပဒေနှင့် မညီသော ကိစ္စများ၊ အခြားစနစ်များကို တိုက်ခိုက်ခြင်း၊ စကင်ဖတ်ခြင်း သို့မဟုတ် ဝန်ပိစေခြင်း၊ spam ပို့ခြင်း၊ malware ဖြန့်ခြင်း သို့မဟုတ် အခြားသူများကို ထိခိုက်စေခြင်းအတွက် အသုံးမပြုပါနှင့်။ သင်၏ key များကို ပြန်ရောင်းခြင်း၊ မျှဝေခြင်း သို့မဟုတ် အများသိအောင် ထုတ်ပြန်ခြင်း မပြုပါနှင့်။"],
        ["5. Payments / ငွေပေးချေမှုများ",
         "Premium is bought outside the app, in a chat with our sales account on Telegram, at the prices shown on the Premium page. The key is sent to you in that chat once the payment is confirmed. A payment is final once a working key has been delivered; if a key does not work and we cannot fix it, we refund the payment."
         + "\n\n"
         + "Premium ကို အက်ပ်ပြင်ပ၊ Telegram ပေါ်ရှိ ကျွန်ုပ်တို့၏ အရောင်းအကောင့်နှင့် စကားပြောခန်းတွင် Premium စာမျက်နှာ၌ ပြထားသော ဈေးနှုန်းများဖြင့် ဝယ်ယူရသည်။ ငွေပေးချေမှုကို အတည်ပြုပြီးသည်နှင့် key ကို ထိုစကားပြောခန်းတွင် ပေးပို့မည်။ အလုပ်လုပ်သော key ကို ပေးပို့ပြီးပါက ငွေပေးချေမှုသည် အပြီးသတ် ဖြစ်သည်။ key အလုပ်မလုပ်၍ ကျွန်ုပ်တို့ ပြင်ပေးနိုင်ခြင်း မရှိပါက ငွေပြန်အမ်းပေးမည်။"],
        ["6. Ads / ကြော်ငြာများ",
         "The desktop app shows no advertisements. Should that ever change, these terms and the Privacy Policy will say so first."
         + "\n\n"
         + "ကွန်ပျူတာသုံး အက်ပ်တွင် ကြော်ငြာများ မပြသပါ။ ယင်းကို ပြောင်းလဲမည်ဆိုပါက ဤစည်းမျဉ်းများနှင့် ကိုယ်ရေးအချက်အလက် မူဝါဒတွင် ကြိုတင် ဖော်ပြမည်။"],
        ["7. Service and Security Disclaimer / ဝန်ဆောင်မှုနှင့် လုံခြုံရေးဆိုင်ရာ တာဝန်မခံကြောင်း ကြေညာချက်",
         "The app and the service are provided as is, without any warranty of availability, speed or fitness for a purpose. ORVIK VPN does not take responsibility for security problems or for any loss that comes from using the app, and any activity that does not comply with the law is the user's own responsibility."
         + "\n\n"
         + "အက်ပ်နှင့် ဝန်ဆောင်မှုကို အမြဲရရှိနိုင်မှု၊ မြန်နှုန်း သို့မဟုတ် ရည်ရွယ်ချက်တစ်ခုခုအတွက် သင့်တော်မှုကို အာမခံခြင်း မရှိဘဲ ရှိသည့်အတိုင်း ပေးထားခြင်း ဖြစ်သည်။ ORVIK VPN သည် လုံခြုံရေး ပြဿနာများနှင့် အက်ပ်ကို အသုံးပြုခြင်းကြောင့် ဖြစ်ပေါ်လာသော ဆုံးရှုံးမှုများအတွက် တာဝန်မယူပါ။ ဥပဒေနှင့် မညီသော လုပ်ဆောင်ချက် မှန်သမျှသည် အသုံးပြုသူ၏ ကိုယ်ပိုင်တာဝန် ဖြစ်သည်။"],
        ["8. Suspension / ဆိုင်းငံ့ခြင်း",
         "We may suspend or end, without a refund, a key that breaks these terms or that is shared or used on more devices than its plan allows."
         + "\n\n"
         + "ဤစည်းမျဉ်းများကို ချိုးဖောက်သော key သို့မဟုတ် အစီအစဉ်က ခွင့်ပြုထားသည်ထက် ပိုများသော စက်များတွင် မျှဝေသုံးစွဲသော key ကို ငွေပြန်မအမ်းဘဲ ဆိုင်းငံ့ခြင်း သို့မဟုတ် ရပ်စဲခြင်း ပြုလုပ်နိုင်သည်။"],
        ["9. Ownership / ပိုင်ဆိုင်မှု",
         "The ORVIK VPN name, logo, design and texts belong to ORVIK VPN. The open-source components the app is built with stay under their own licences, which the Open source licenses page lists."
         + "\n\n"
         + "ORVIK VPN အမည်၊ လိုဂို၊ ဒီဇိုင်းနှင့် စာသားများသည် ORVIK VPN ၏ ပိုင်ဆိုင်မှု ဖြစ်သည်။ အက်ပ်ကို တည်ဆောက်ရာတွင် အသုံးပြုထားသော ပွင့်လင်းရင်းမြစ် အစိတ်အပိုင်းများသည် ၎င်းတို့၏ ကိုယ်ပိုင် လိုင်စင်များ အောက်တွင် ဆက်ရှိပြီး ထိုလိုင်စင်များကို ပွင့်လင်းရင်းမြစ် လိုင်စင်များ စာမျက်နှာတွင် ဖော်ပြထားသည်။"],
        ["10. Acceptance of the Privacy Policy / ကိုယ်ရေးအချက်အလက် မူဝါဒကို လက်ခံခြင်း",
         "The app can be used only after accepting the Privacy Policy. By accepting these terms you also accept the Privacy Policy, which explains what the app keeps and why."
         + "\n\n"
         + "ကိုယ်ရေးအချက်အလက် မူဝါဒကို လက်ခံပြီးမှသာ အက်ပ်ကို အသုံးပြုနိုင်သည်။ ဤစည်းမျဉ်းများကို လက်ခံခြင်းဖြင့် အက်ပ်က မည်သည့်အချက်အလက်များကို အဘယ်ကြောင့် သိမ်းဆည်းသည်ကို ရှင်းပြထားသော ကိုယ်ရေးအချက်အလက် မူဝါဒကိုလည်း လက်ခံရာ ရောက်သည်။"],
        ["11. Changes / ပြောင်းလဲမှုများ",
         "We may change these terms. The date at the top shows from when the current version applies, and when a change matters the app asks you to accept it before you go on."
         + "\n\n"
         + "ဤစည်းမျဉ်းများကို ကျွန်ုပ်တို့ ပြောင်းလဲနိုင်သည်။ ထိပ်ဆုံးရှိ ရက်စွဲသည် လက်ရှိ ဗားရှင်း စတင်အသက်ဝင်သည့်နေ့ကို ပြသည်။ အရေးကြီးသော ပြောင်းလဲမှု ရှိပါက ဆက်လက်အသုံးမပြုမီ ၎င်းကို လက်ခံရန် အက်ပ်က မေးမြန်းမည်။"],
        ["12. Contact / ဆက်သွယ်ရန်",
         LegalRules.supportEmail + "\n@" + LegalRules.salesHandle]
    ]
}
