#pragma once

#include <QList>

// `count` distinct loopback ports that were free a moment ago, for servers and cores that a test
// starts in another process. They come from below the system's ephemeral range, so that between
// the moment they are released here and the moment the other process binds them, no socket that
// asks the system for any port (another test's server, an outgoing connection) can take one.
QList<quint16> freePorts(int count);

// One such port. Nothing listens on it until something binds it, so a connection to it is refused.
quint16 freePort();
