import QtQuick
import OrvikVpn

// The overlay for toasts at the top of the window: one at a time; a new one replaces the one on
// screen at once, without its closing animation.
Item {
    id: host

    property OrvikToast current: null

    Component {
        id: toastView
        OrvikToast {}
    }

    Connections {
        target: Navigator
        function onToastChanged() {
            if (Navigator.toastTitle === "") {
                // Dismissed: the view has already played its closing animation.
                if (host.current && host.current.serial === Navigator.toastSerial) {
                    host.current.destroy()
                    host.current = null
                }
                return
            }
            if (host.current && host.current.serial === Navigator.toastSerial)
                return
            if (host.current)
                host.current.destroy()
            const serial = Navigator.toastSerial
            host.current = toastView.createObject(host, {
                serial: serial,
                title: Navigator.toastTitle,
                subtitle: Navigator.toastSubtitle,
                dismissAction: () => Navigator.dismissToast(serial)
            })
        }
    }
}
