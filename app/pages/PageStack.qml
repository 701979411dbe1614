pragma ComponentBehavior: Bound

import QtQuick
import OrvikVpn

// The stack of pages. A pushed page fades in while sliding from slightly right of its place and
// leaves the same way when popped; the page it covers or reveals stays still underneath, and is
// hidden once covered. It takes no input while a page comes or goes.
//
// Made of plain items rather than the toolkit's stack view: the root view then loads none of the
// toolkit's controls, and a screen that uses none starts and idles without them in memory.
Item {
    id: stack

    // While a sheet is open the pages beneath are out of the keyboard's reach.
    enabled: Navigator.sheet === ""

    // The pages' frames, bottom first; replaced as a whole on every change, so bindings follow.
    property list<PageFrame> frames
    readonly property int depth: frames.length
    readonly property PageFrame currentItem: depth > 0 ? frames[depth - 1] : null
    // Frames opening or closing, counted again whenever one starts or stops.
    property int moving: 0
    readonly property bool busy: moving > 0
    // The first screen's hand-over fades over this long.
    property int handOverMs: PageCurve.duration

    // Puts a page on top; the one below stays still and is hidden once covered.
    function push(name: string, properties: var, immediate: bool) {
        const below = currentItem
        const frame = _make(name, properties)
        _open(frame, immediate ? 0 : PageCurve.duration, true, below ? [below] : [], false)
    }

    // Puts a page in the place of the top one, which stays still beneath it until it is in.
    function replace(name: string, properties: var) {
        const top = currentItem
        if (top)
            frames = _bottom(depth - 1)
        const frame = _make(name, properties)
        _open(frame, PageCurve.duration, true, top ? [top] : [], true)
    }

    // The page fades in without sliding over every other one, which all go once it is in.
    function handOver(name: string, properties: var) {
        const old = _bottom(depth)
        frames = []
        const frame = _make(name, properties)
        _open(frame, handOverMs, false, old, true)
    }

    // Takes the top page away the way it came; the one below shows at once.
    function pop() {
        if (depth < 2)
            return
        const top = frames[depth - 1]
        frames = _bottom(depth - 1)
        top.close(PageCurve.duration)
        currentItem.visible = true
    }

    // Every page away at once, those still coming or going too, then this one.
    function reset(name: string, properties: var) {
        const all = []
        for (let i = 0; i < children.length; ++i)
            if (children[i].pageName !== undefined)
                all.push(children[i])
        all.forEach(_discard)
        frames = []
        push(name, properties, true)
    }

    function _make(name: string, properties: var): PageFrame {
        const frame = frameComponent.createObject(stack, { pageName: name, pageProperties: properties })
        const all = _bottom(depth)
        all.push(frame)
        frames = all
        return frame
    }

    // The lowest `count` frames, as an array of their own.
    function _bottom(count: int): var {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(frames[i])
        return list
    }

    function _recount() {
        let count = 0
        for (let i = 0; i < children.length; ++i)
            if (children[i].moving === true && !children[i].discarded)
                ++count
        moving = count
    }

    // Takes a frame away for good, even one still coming or going.
    function _discard(frame: PageFrame) {
        frame.discarded = true
        frame.visible = false
        frame.parent = null
        frame.destroy()
        _recount()
    }

    // Opens `frame` over `covered`: those are destroyed when `removing`, once it is in, or else
    // hidden then if it is still on top.
    function _open(frame: PageFrame, duration: int, slides: bool, covered: var, removing: bool) {
        const done = () => {
            for (const item of covered) {
                if (removing)
                    stack._discard(item)
                else if (stack.currentItem === frame)
                    item.visible = false
            }
        }
        if (duration <= 0) {
            done()
            return
        }
        frame.opened.connect(done)
        frame.open(duration, slides)
    }

    Component {
        id: frameComponent
        PageFrame {
            id: made
            width: stack.width
            height: stack.height
            onMovingChanged: stack._recount()
            onClosed: stack._discard(made)
        }
    }

    // While a page moves, presses and the wheel stop here.
    MouseArea {
        objectName: "pageStackShield"
        anchors.fill: parent
        z: 1
        visible: stack.busy
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
}
