#pragma once

#include "service/vpn_state.h"

#include <QString>

#include <optional>

// The tray icon's decisions: its picture and menu for the connection state, what closing the
// window does, and when a disconnect is worth a desktop notification.
class TrayRules
{
public:
    TrayRules() = delete;

    enum class Icon { disconnected, connecting, connected };
    static Icon iconFor(VpnState state);

    struct Menu
    {
        QString server;     // the selected server's name, shown and not pressable
        QString toggle;     // "Connect" or "Disconnect"
        bool toggleEnabled; // nothing to connect to, or the state is changing
        QString open;
        QString quit;
    };
    static Menu menu(VpnState state, const QString &serverName, bool hasSelection);

    // An entry's text for a menu in which '&' marks the entry's access key (the Windows tray's):
    // a server's own '&' is shown as it is.
    static QString menuEntryText(const QString &text);
    // Text for one of the Windows tray's fixed fields of `capacity` UTF-16 units (its terminator
    // included): cut short where it does not fit, never between the halves of a surrogate pair.
    static QString fitField(const QString &text, qsizetype capacity);

    // Closing the window hides it when the user keeps the client in the tray and a tray is there
    // to bring it back; it ends the client otherwise, and always when the user asked to quit.
    enum class CloseAction { quit, hide };
    static CloseAction onClose(bool keepInTray, bool trayAvailable, bool quitting);

    // A connection ended that the user did not end, while the user cannot see the window
    // (hidden, minimised or not the active window): the notice's title and body.
    struct Notice
    {
        QString title;
        QString body;
    };
    static std::optional<Notice> onStateChange(VpnState from, VpnState to, bool userEnded,
                                               std::optional<DisconnectReason> reason, bool windowSeen);
};
