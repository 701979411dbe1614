#pragma once

// Connection states, in the order screens compare them.
enum class VpnState { disconnected, connecting, connected, disconnecting };

// Why a connection ended without the user: the service's own rules, or the core stopping on its
// own while connected.
enum class DisconnectReason { sessionLimit, freeTimeUp, accountEnded, coreStopped };
