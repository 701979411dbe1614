#pragma once

// Connection states, in the order screens compare them.
enum class VpnState { disconnected, connecting, connected, disconnecting };

// Why the service ended a connection by itself.
enum class DisconnectReason { sessionLimit, freeTimeUp, accountEnded };
