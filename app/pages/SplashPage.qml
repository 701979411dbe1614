pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// The first screen: an intro while the connection service starts, at least the minimum time on
// screen, then the consent panel on a first start (or after the terms changed) or straight on to
// the home screen, which takes this screen's place for good.
OrvikBackground {
    id: page

    // Where the hand-over leads.
    readonly property string homeScreen: "HomePage"
    // The pages the two links open.
    readonly property string termsScreen: "TermsOfServicePage"
    readonly property string privacyScreen: "PrivacyPolicyPage"

    property real intro: 0
    readonly property real loop: loopAnimation.position
    property real exit: 0
    property bool showConsent: false
    property bool startupDone: false
    property bool minimumElapsed: false
    property bool agreeing: false
    property bool leaving: false
    // False once the page is gone: work that finishes later leaves it alone.
    property bool _alive: true

    readonly property bool dark: OrvikColors.isDark
    // The intro's looks at this moment.
    readonly property SplashView frame: SplashView {
        intro: page.intro
        loop: page.loop
        exit: page.exit
        consentShown: page.showConsent
        word: qsTrId("welcome")
    }
    // A serif face for the welcome word; Burmese has its own, else the language's face.
    readonly property string serifFamily: {
        const families = Qt.fontFamilies()
        if (Localizer.isMyanmar)
            return families.indexOf("Noto Serif Myanmar") >= 0 ? "Noto Serif Myanmar" : Localizer.fontFamily
        for (const name of ["Noto Serif", "Georgia", "DejaVu Serif"])
            if (families.indexOf(name) >= 0)
                return name
        return "serif"
    }

    objectName: "splashPage"
    stars: false

    function _colour(c: color, alpha: real): color {
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    function _run() {
        introAnimation.start()
        minimum.start()
        const self = page
        VpnService.init().then(result => {
            if (!self || !self._alive)
                return
            // The service carries on after its own failures; the user still gets on, and sees why
            // something may be missing.
            if (!result.ok)
                Navigator.queueMessage(result.error)
            self.startupDone = true
            self._decide()
        })
    }

    function _decide() {
        switch (frame.next(startupDone, minimumElapsed, AppSettings.agreedTerms)) {
        case SplashView.GoHome:
            _goHome()
            break
        case SplashView.ShowConsent:
            showConsent = true
            break
        case SplashView.Wait:
            break
        }
    }

    function _agree() {
        if (!showConsent || agreeing || leaving)
            return
        agreeing = true
        const self = page
        AppSettingsActions.agreeToTerms().then(result => {
            if (!self || !self._alive)
                return
            self.agreeing = false
            // Agreed for this run even when storing it failed: the user is not held here, and
            // the next start asks again.
            if (!result.ok)
                Navigator.queueMessage(result.error)
            self.showConsent = false
            self._goHome()
        })
    }

    function _openLink(link: string) {
        if (link === "terms")
            Navigator.push(termsScreen)
        else if (link === "privacy")
            Navigator.push(privacyScreen)
    }

    function _goHome() {
        if (leaving)
            return
        leaving = true
        exitAnimation.start()
    }

    // A link of the consent line as the keyboard and screen readers reach it, over the line.
    component LinkKey: Item {
        id: key
        required property string href
        required property string name
        signal opened()

        anchors.fill: parent
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: name
        Accessible.focusable: true
        Accessible.focused: activeFocus
        Accessible.onPressAction: key.opened()
        Keys.onPressed: event => {
            const pressed = event.key
            if (pressed === Qt.Key_Space || pressed === Qt.Key_Return || pressed === Qt.Key_Enter
                    || pressed === Qt.Key_Select) {
                event.accepted = true
                if (!event.isAutoRepeat)
                    key.opened()
            }
        }
    }

    Component.onCompleted: _run()
    Component.onDestruction: _alive = false

    NumberAnimation {
        id: introAnimation
        target: page
        property: "intro"
        from: 0
        to: 1
        duration: SplashTimings.introMs
    }
    // The endless part moves at the decorations' pace, and not while a page covers this one.
    PacedLoop {
        id: loopAnimation
        duration: SplashTimings.loopMs
    }
    NumberAnimation {
        id: exitAnimation
        target: page
        property: "exit"
        from: 0
        to: 1
        duration: SplashTimings.exitMs
        onFinished: {
            if (page._alive)
                Navigator.handOver(page.homeScreen)
        }
    }
    Timer {
        id: minimum
        interval: SplashTimings.minimumMs
        onTriggered: {
            page.minimumElapsed = true
            page._decide()
        }
    }

    StarNetwork {
        anchors.fill: parent
        intensity: 1.2
        color: OrvikKit.starColor
        starOpacity: OrvikKit.starOpacity
        lineOpacity: OrvikKit.lineOpacity
    }

    // The glow breathing behind the centre block: painted once at its largest, then scaled.
    RadialGlow {
        id: glow
        objectName: "splashGlow"
        readonly property real diameter: page.frame.glowDiameter
        readonly property real largest: SplashTimings.glowLargest
        anchors.centerIn: parent
        width: largest
        height: largest
        scale: diameter / largest
        color: page.frame.color
        opacity: page.frame.glowOpacity
    }

    Column {
        id: centre
        objectName: "splashCentre"
        anchors.centerIn: parent
        opacity: page.frame.exitOpacity
        transform: Translate { y: -page.frame.exitRisePx }

        // The welcome word, drawn letter by letter with the sheen; shrunk to the screen's width
        // where a language's word is wider than the screen.
        Item {
            id: welcome
            objectName: "splashWelcome"
            // The letters' advances as the canvas draws them, letter spacing included.
            property real wordWidth: 0
            anchors.horizontalCenter: parent.horizontalCenter
            width: wordWidth
            height: Math.max(metrics.height, 60 * 1.15)
            scale: Math.min(1, (page.width - 48) / Math.max(1, wordWidth))

            // The word's line: its height and baseline.
            Text {
                id: metrics
                anchors.verticalCenter: parent.verticalCenter
                visible: false
                text: page.frame.word
                font.family: page.serifFamily
                font.pixelSize: 60
                font.italic: true
            }

            Canvas {
                id: welcomeCanvas
                // Room for the drop and the blur of letters still entering.
                readonly property real margin: 40
                x: -margin
                y: metrics.y - margin
                width: welcome.wordWidth + 2 * margin
                height: metrics.height + 2 * margin

                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const letters = page.frame.letters
                    const count = letters.length
                    ctx.font = "italic 400 60px \"" + page.serifFamily + "\""
                    let total = 0
                    const starts = []
                    for (let i = 0; i < count; ++i) {
                        starts.push(total)
                        total += ctx.measureText(letters[i]).width + 0.5
                    }
                    if (Math.abs(total - welcome.wordWidth) > 0.5) {
                        // The size follows the letters; the next frame draws them in it.
                        welcome.wordWidth = total
                        return
                    }
                    const stops = page.frame.sheenStops
                    const colors = page.frame.sheenColors
                    const gradient = ctx.createLinearGradient(margin, margin, margin + total, margin + metrics.height)
                    for (let k = 0; k < stops.length; ++k)
                        gradient.addColorStop(stops[k], String(colors[k]))
                    const baseline = margin + metrics.baselineOffset
                    for (let i = 0; i < count; ++i) {
                        const look = page.frame.letter(i, count, page.intro)
                        if (look.opacity <= 0)
                            continue
                        const x = margin + starts[i]
                        const y = baseline + look.dropPx
                        ctx.globalAlpha = look.opacity
                        if (look.blur > 0.25) {
                            // Only the blurred shadow shows: the letter itself is drawn far off.
                            const away = 10000
                            ctx.shadowColor = String(page.frame.blurColor)
                            ctx.shadowBlur = look.blur * 2
                            ctx.shadowOffsetX = away
                            ctx.fillStyle = String(page.frame.blurColor)
                            ctx.fillText(letters[i], x - away, y)
                            ctx.shadowBlur = 0
                            ctx.shadowOffsetX = 0
                            ctx.shadowColor = "transparent"
                        } else {
                            ctx.fillStyle = gradient
                            ctx.fillText(letters[i], x, y)
                        }
                    }
                }
                onWidthChanged: requestPaint()

                Connections {
                    target: page
                    function onIntroChanged() { welcomeCanvas.requestPaint() }
                    function onLoopChanged() { welcomeCanvas.requestPaint() }
                    function onSerifFamilyChanged() { welcomeCanvas.requestPaint() }
                    function onDarkChanged() { welcomeCanvas.requestPaint() }
                }
                Connections {
                    target: page.frame
                    function onWordChanged() { welcomeCanvas.requestPaint() }
                }
            }
        }

        Item { width: 1; height: 14 }

        Rectangle {
            objectName: "splashHairline"
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.frame.hairlineWidth
            height: 1.2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: page._colour(page.frame.color, 0) }
                GradientStop { position: 0.5; color: page._colour(page.frame.color, 0.8) }
                GradientStop { position: 1; color: page._colour(page.frame.color, 0) }
            }
        }

        Item { width: 1; height: 14 }

        Text {
            objectName: "splashSubtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("welcomeSub")
            color: OrvikColors.text
            opacity: page.frame.subtitleOpacity
            transform: Translate { y: page.frame.subtitleDropPx }
            font.family: Localizer.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            font.letterSpacing: page.frame.subtitleLetterSpacing
            font.capitalization: Font.AllUppercase
        }

        Item { width: 1; height: 10 }

        Text {
            objectName: "splashTagline"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.frame.tagline
            color: OrvikColors.subText
            opacity: page.frame.taglineOpacity
            font.family: Localizer.fontFamily
            font.pixelSize: 11
            font.letterSpacing: page.frame.taglineLetterSpacing
            font.capitalization: Font.AllUppercase
        }
    }

    Row {
        objectName: "splashDots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        opacity: page.frame.dotsOpacity
        leftPadding: 4
        rightPadding: 4
        spacing: 8

        Repeater {
            model: 3
            Rectangle {
                required property int index
                width: 6
                height: 6
                radius: 3
                color: page._colour(page.frame.color, page.frame.dots[index])
            }
        }
    }

    Item {
        id: consent
        objectName: "splashConsent"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: consentColumn.implicitHeight + 28
        enabled: page.showConsent
        opacity: page.showConsent ? 1 : 0
        visible: opacity > 0
        transform: Translate {
            y: page.showConsent ? 0 : consent.height * SplashTimings.consentSlideFrom
            Behavior on y { NumberAnimation { duration: SplashTimings.consentSlideMs; easing.type: Easing.OutCubic } }
        }

        Behavior on opacity { NumberAnimation { duration: SplashTimings.consentFadeMs } }

        Column {
            id: consentColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            spacing: 14

            // One line, shrunk to the width rather than wrapped, unless it would become too small
            // to read: then it is broken into lines between syllables and words at full size.
            Item {
                id: consentLine
                width: parent.width
                height: consentText.height * consentText.scale

                ConsentLine {
                    id: consentModel
                    font.family: Localizer.fontFamily
                    font.pixelSize: 12
                    linkColor: OrvikColors.accent
                    availableWidth: consentLine.width
                    focusedLink: termsKey.activeFocus ? ConsentLine.Terms
                                                      : privacyKey.activeFocus ? ConsentLine.Privacy : -1
                }

                Text {
                    id: consentText
                    objectName: "splashConsentLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: -height * (1 - scale) / 2
                    width: consentModel.textWidth
                    scale: consentModel.scale
                    text: consentModel.html
                    textFormat: Text.RichText
                    // The lines are broken in the text itself.
                    wrapMode: Text.NoWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: OrvikColors.subText
                    font: consentModel.font
                    lineHeight: 1.4
                    onLinkActivated: link => page._openLink(link)

                    HoverHandler {
                        cursorShape: consentText.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                }

                // The links' places in the Tab order, each shown by a tint behind its text: Space or
                // Enter opens it, and a screen reader finds it as a link.
                LinkKey {
                    id: termsKey
                    objectName: "splashLink_terms"
                    href: consentModel.hrefs[ConsentLine.Terms]
                    name: consentModel.linkTexts[ConsentLine.Terms]
                    onOpened: page._openLink(href)
                }
                LinkKey {
                    id: privacyKey
                    objectName: "splashLink_privacy"
                    href: consentModel.hrefs[ConsentLine.Privacy]
                    name: consentModel.linkTexts[ConsentLine.Privacy]
                    onOpened: page._openLink(href)
                }
            }

            AccentButton {
                objectName: "splashAgree"
                width: parent.width
                label: qsTrId("agreeContinue")
                tapAction: page.showConsent && !page.agreeing ? () => page._agree() : null
            }
        }
    }
}
