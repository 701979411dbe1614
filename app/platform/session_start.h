#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

// Starting the client when the user signs in: an autostart entry in the user's XDG config folder
// on Linux desktops, the per-user Run key on Windows (changed through the `reg` tool, as the proxy
// settings are). A start made that way carries `argument`, so the client can tell it from a start
// by the user.
class SessionStart
{
public:
    enum class Mechanism {
        xdgAutostart,
        windowsRunKey,
    };

    static const QString argument;
    static const QString entryFileName;
    static const QString runKey;
    static const QString runValueName;

    // The mechanism of the system the client was built for.
    static Mechanism native();

    // <XDG_CONFIG_HOME, else ~/.config>/autostart/orvikvpn.desktop
    static QString autostartFile();
    // `program` as one argument of a desktop entry's Exec key: quoted, with the quoting's and the
    // key's own escapes and "%%" for a percent sign. Empty when the path cannot be written there
    // (a line break or a control character in it).
    static QString execArgument(const QString &program);
    // The autostart entry that starts `program`; empty when the path cannot be written in it.
    static QByteArray desktopEntry(const QString &program);
    // The Run value's command line: the program quoted as Windows splits a command line, then the
    // argument. Empty for a path Windows cannot have (a double quote or a control character).
    static QString runCommand(const QString &program);

    // `program` is the path the entry starts; by default this program's own.
    explicit SessionStart(Mechanism mechanism = native(), QString program = {});

    Mechanism mechanism() const { return _mechanism; }
    QString program() const { return _program; }

    // Adds (or rewrites, for a moved program) or removes the entry. True when the system now
    // holds what was asked; on false the failure is on the diagnostic output.
    QCoro::Task<bool> apply(bool enabled) const;
    // Whether the system holds an entry that starts this program.
    QCoro::Task<bool> isEnabled() const;

private:
    Mechanism _mechanism;
    QString _program;
};
