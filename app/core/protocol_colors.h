#pragma once

#include <QString>
#include <QtGlobal>

// The accent colour of a server's protocol label, as 0xAARRGGBB.
class ProtocolColors
{
public:
    ProtocolColors() = delete;

    static constexpr quint32 neutral = 0xFF9E9E9E;

    // Exact, case-sensitive match on the label the link recognition gives; anything else is grey.
    static quint32 protocolColor(const QString &label);
};
