import QtQuick
import OrvikVpn

// The overlay for toasts at the top of the window: one at a time; a new one replaces the one on
// screen at once.
Item {
    id: host

    property ToastView current: null

    Component {
        id: toastView
        ToastView {}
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
            host.current = toastView.createObject(host, {
                serial: Navigator.toastSerial,
                title: Navigator.toastTitle,
                subtitle: Navigator.toastSubtitle
            })
        }
    }
}
