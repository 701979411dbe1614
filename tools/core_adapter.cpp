/*
 * Fits a JSON configuration to v2ray 4.34 and turns its traffic statistics into the JSON the
 * current core prints. A statistics exchange has two forms: protobuf text, with queryRequest() and
 * statsAnswerToJson(), and a binary gRPC message, with statsRequestMessage() and
 * statsResponseToJson(). Both answer paths collect counters through addStat() and finish in
 * statsJson(), so their output has the same shape. Unreadable answers throw std::runtime_error,
 * while a configuration that cannot be honoured throws AdapterRefusal. The two readers are cursors
 * over bytes they do not own, and nothing is kept between calls.
 */
#include "core_adapter.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// A missing or non-string tag gets a placeholder, so that the refusal message can still point at
// an outbound.
std::string tagOf(const Json &object)
{
    const auto tag = object.find("tag");
    return tag != object.end() && tag->is_string() ? tag->get<std::string>() : std::string("(untagged)");
}

// v2ray 4.34 has no QUIC sniffer and refuses the whole document when asked for one.
void dropQuicSniffing(Json &doc)
{
    // Works in place, and passes over parts of an unexpected shape unchanged instead of reporting
    // them.
    const auto inbounds = doc.find("inbounds");
    if (inbounds == doc.end() || !inbounds->is_array())
        return;
    for (Json &inbound : *inbounds) {
        if (!inbound.is_object())
            continue;
        const auto sniffing = inbound.find("sniffing");
        if (sniffing == inbound.end() || !sniffing->is_object())
            continue;
        const auto targets = sniffing->find("destOverride");
        if (targets == sniffing->end() || !targets->is_array())
            continue;
        // Builds a new array rather than erasing while iterating: ["http", "quic", "tls"] becomes
        // ["http", "tls"], and ["quic"] becomes an empty array with the key still present.
        Json kept = Json::array();
        for (const Json &target : *targets) {
            // The type test has to come first, because get<std::string>() throws on other types;
            // entries that are not strings are kept.
            if (!(target.is_string() && target.get<std::string>() == "quic"))
                kept.push_back(target);
        }
        *targets = std::move(kept);
    }
}

// v2ray 4.34 accepts any `security` text but applies only TLS; anything else (REALITY among them)
// would quietly connect without the layer the server expects, so such a document is refused.
void refuseUnknownSecurity(const Json &doc)
{
    const auto outbounds = doc.find("outbounds");
    if (outbounds == doc.end() || !outbounds->is_array())
        return;
    for (const Json &outbound : *outbounds) {
        if (!outbound.is_object())
            continue;
        const auto stream = outbound.find("streamSettings");
        if (stream == outbound.end() || !stream->is_object())
            continue;
        // An outbound without the key passes, as does one without stream settings; the first one
        // that fails the test below ends the whole check.
        const auto security = stream->find("security");
        if (security == stream->end())
            continue;
        const QString value = security->is_string() ? json::qstr(security->get<std::string>()).toLower() : QString();
        // Lower-casing lets "TLS" pass. The repeated is_string() matters: a null or a number also
        // leaves the value empty, and without the test it would pass as if no security had been
        // asked for.
        if (security->is_string() && (value.isEmpty() || value == u"none" || value == u"tls"))
            continue;
        throw AdapterRefusal(QStringLiteral("outbound %1: security %2 is not available in Debian's v2ray; "
                                            "not connecting without it")
                                 .arg(json::qstr(tagOf(outbound)), json::qstr(security->dump()))
                                 .toStdString());
    }
}

// ---- protobuf text format, as far as v2ctl prints it ----

struct TextField
{
    std::string name;
    // With both flags false the field is a bare literal, such as a number or true.
    bool isMessage = false;
    bool isString = false;
    std::string scalar; // decoded bytes of a string, or the literal of any other scalar
    // Filled only for a message, in the order read; a repeated field appears once for each
    // occurrence.
    std::vector<TextField> children;
};

// A recursive-descent reader: message() reads names and hands each value to value(), which calls
// message() again for a nested one. They all advance the same _pos, so each method starts where
// the previous one stopped.
class TextFormatReader
{
public:
    explicit TextFormatReader(const QByteArray &text) : _text(text) {}

    std::vector<TextField> document()
    {
        // '\0' stands for the top level, which ends with the text instead of a closing bracket.
        auto fields = message('\0');
        skipSpace();
        if (_pos != _text.size())
            fail("unexpected text");
        return fields;
    }

private:
    [[noreturn]] void fail(const char *what) const
    {
        // The offset is where the cursor stands when the error is noticed, which can be just after
        // the offending character.
        throw std::runtime_error(std::string("unreadable statistics answer: ") + what + " at offset " +
                                 std::to_string(_pos));
    }

    void skipSpace()
    {
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (c == '#') {
                // Stops at the newline, which the next pass consumes as ordinary space.
                while (_pos < _text.size() && _text[_pos] != '\n')
                    ++_pos;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++_pos;
            } else {
                return;
            }
        }
    }

    bool peek(char c)
    {
        // Moves the cursor past spaces and comments but never past the character asked about; the
        // caller consumes that itself.
        skipSpace();
        return _pos < _text.size() && _text[_pos] == c;
    }

    static bool isIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    // Digits and the dot are also what value() needs to take a literal such as 1.5 in one run.
    static bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9') || c == '.'; }

    std::string identifier()
    {
        skipSpace();
        if (_pos >= _text.size() || !isIdentStart(_text[_pos]))
            fail("field name expected");
        const qsizetype start = _pos;
        while (_pos < _text.size() && isIdentChar(_text[_pos]))
            ++_pos;
        return _text.mid(start, _pos - start).toStdString();
    }

    // Encodes one code point; the caller has already limited it to 0x10FFFF, so four bytes are
    // enough. For example 0x20AC becomes E2 82 AC.
    static void appendUtf8(std::string &out, uint32_t cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        // Callers test for this negative result before they use the digit or move on.
        return -1;
    }

    // One quoted literal with C-style escapes; bytes are kept as they are.
    void quoted(std::string &out)
    {
        // The cursor must be on the opening quote. Text is appended to out, not assigned, which is
        // how value() joins adjacent literals.
        const char quote = _text[_pos++];
        while (true) {
            // A literal may not run over a line end; a newline inside it has to be written as an
            // escape.
            if (_pos >= _text.size() || _text[_pos] == '\n')
                fail("unterminated string");
            const char c = _text[_pos++];
            // Only the kind of quote that opened the literal closes it, so the other kind is plain
            // text inside.
            if (c == quote)
                return;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (_pos >= _text.size())
                fail("unterminated string");
            const char e = _text[_pos++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '\\':
            case '\'':
            case '"':
            case '?':
                out += e;
                break;
            case 'x': {
                int value = 0, digits = 0;
                // Takes at most two digits, so \x41B is the byte 0x41 followed by the letter B.
                while (digits < 2 && _pos < _text.size() && hexValue(_text[_pos]) >= 0)
                    value = value * 16 + hexValue(_text[_pos++]), ++digits;
                if (digits == 0)
                    fail("bad \\x escape");
                out += char(value);
                break;
            }
            case 'u':
            case 'U': {
                // Unlike the hex and octal forms, the digit count is fixed: a shorter run is an
                // error.
                const int want = e == 'u' ? 4 : 8;
                uint32_t value = 0;
                for (int i = 0; i < want; ++i) {
                    if (_pos >= _text.size() || hexValue(_text[_pos]) < 0)
                        fail("bad unicode escape");
                    value = value * 16 + uint32_t(hexValue(_text[_pos++]));
                }
                if (value > 0x10FFFF)
                    fail("bad unicode escape");
                appendUtf8(out, value);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // The first digit is already consumed, so up to two more follow: \303\251
                    // gives the bytes C3 A9, the UTF-8 form of é.
                    int value = e - '0', digits = 1;
                    while (digits < 3 && _pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '7')
                        value = value * 8 + (_text[_pos++] - '0'), ++digits;
                    // Three octal digits can reach 511 (\777), which does not fit in a byte.
                    if (value > 0xFF)
                        fail("bad octal escape");
                    out += char(value);
                } else {
                    fail("unknown escape");
                }
            }
        }
    }

    void value(TextField &field)
    {
        skipSpace();
        if (_pos >= _text.size())
            fail("value expected");
        // The first character alone decides the kind: a bracket opens a message, a quote a string,
        // and the rest is read as a bare literal.
        const char c = _text[_pos];
        if (c == '<' || c == '{') {
            ++_pos;
            field.isMessage = true;
            field.children = message(c == '<' ? '>' : '}');
            return;
        }
        if (c == '"' || c == '\'') {
            field.isString = true;
            // Adjacent literals form one string.
            do
                quoted(field.scalar);
            while (peek('"') || peek('\''));
            return;
        }
        const qsizetype start = _pos;
        while (_pos < _text.size() && (isIdentChar(_text[_pos]) || _text[_pos] == '-' || _text[_pos] == '+'))
            ++_pos;
        // An empty run means a character no literal can hold, so a list in square brackets is
        // refused here.
        if (_pos == start)
            fail("value expected");
        field.scalar = _text.mid(start, _pos - start).toStdString();
    }

    std::vector<TextField> message(char close)
    {
        std::vector<TextField> fields;
        while (true) {
            skipSpace();
            // Running out of text is the normal end only at the top level; inside a bracket it
            // means the answer was cut off.
            if (_pos >= _text.size()) {
                if (close != '\0')
                    fail("unterminated message");
                return fields;
            }
            if (close != '\0' && _text[_pos] == close) {
                ++_pos;
                return fields;
            }
            TextField field;
            field.name = identifier();
            // The colon is optional before a message, so stat { and stat: { read alike, but a
            // scalar must have one.
            const bool colon = peek(':');
            if (colon)
                ++_pos;
            else if (!peek('<') && !peek('{'))
                fail("':' expected");
            value(field);
            if (peek(',') || peek(';'))
                ++_pos;
            fields.push_back(std::move(field));
        }
    }

    // A reference, not a copy: the text must outlive the reader.
    const QByteArray &_text;
    qsizetype _pos = 0;
};

qint64 readInt64(const std::string &literal)
{
    bool ok = false;
    const QString text = json::qstr(literal);
    // Base 0 follows the C prefixes, so 0x10 reads as 16 and 010 as 8.
    qint64 value = text.toLongLong(&ok, 0);
    if (!ok) {
        // uint64 counters beyond the int64 range do not occur in practice; saturate if they do.
        const quint64 big = text.toULongLong(&ok, 0);
        if (!ok)
            throw std::runtime_error("unreadable statistics answer: not an integer: " + literal);
        // For example 9223372036854775808, one above the limit, becomes 9223372036854775807.
        value = big > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(big);
    }
    return value;
}

// One counter of the answer. Like the current core, fields holding their default value are left out.
void addStat(Json &stats, const std::string &name, qint64 value)
{
    Json entry = Json::object();
    if (!name.empty())
        entry["name"] = name;
    if (value != 0)
        entry["value"] = value;
    // Added even when both members were left out, so a nameless zero counter shows as an empty
    // object.
    stats.push_back(std::move(entry));
}

// The answer as the current core prints it: no "stat" member when there are no counters.
QByteArray statsJson(Json stats)
{
    Json answer = Json::object();
    if (!stats.empty())
        answer["stat"] = std::move(stats);
    // Names can carry arbitrary bytes from escapes or the wire. The replace handler puts U+FFFD
    // for invalid UTF-8, where the default one would throw.
    return QByteArray::fromStdString(answer.dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace

Json CoreAdapter::adaptDocument(const Json &document)
{
    if (!document.is_object())
        throw std::runtime_error("the configuration is not a JSON object");
    // The changes are made on a copy, so the caller's document stays as it was.
    Json doc = document;
    refuseUnknownSecurity(doc);
    dropQuicSniffing(doc);
    return doc;
}

QString CoreAdapter::queryRequest(const QString &pattern, bool reset)
{
    QString escaped;
    for (const char c : pattern.toUtf8()) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and be
        // escaped with the wrong number. Escapes always have three octal digits, so a newline
        // followed by 7 becomes \0127 and reads back as those two characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            escaped += QLatin1Char('\\');
            escaped += QLatin1Char(c);
        } else if (byte < 0x20 || byte >= 0x7F)
            escaped += QStringLiteral("\\%1").arg(byte, 3, 8, QLatin1Char('0'));
        else
            escaped += QLatin1Char(c);
    }
    // Both values go into one arg() call, so a "%2" inside the pattern is not taken for a
    // placeholder.
    return QStringLiteral("pattern: \"%1\" reset: %2").arg(escaped, reset ? u"true" : u"false");
}

QByteArray CoreAdapter::statsAnswerToJson(const QByteArray &protoText)
{
    Json stats = Json::array();
    // document() returns the fields by value, so they remain valid after the temporary reader is
    // gone.
    for (const TextField &field : TextFormatReader(protoText).document()) {
        if (field.name != "stat")
            continue;
        if (!field.isMessage)
            throw std::runtime_error("unreadable statistics answer: stat is not a message");
        std::string name;
        qint64 value = 0;
        // Parts with another name or kind are ignored, a later duplicate replaces an earlier one,
        // and an absent part keeps its default.
        for (const TextField &part : field.children) {
            if (part.name == "name" && part.isString)
                name = part.scalar;
            else if (part.name == "value" && !part.isMessage && !part.isString)
                value = readInt64(part.scalar);
        }
        addStat(stats, name, value);
    }
    return statsJson(std::move(stats));
}

namespace {

// Protobuf's wire format, as far as the statistics messages need it.
class WireReader
{
public:
    // Only a view is held, so the bytes must outlive the reader.
    explicit WireReader(QByteArrayView bytes) : _bytes(bytes) {}

    bool atEnd() const { return _at >= _bytes.size(); }

    quint64 varint()
    {
        quint64 value = 0;
        // Seven bits come from each byte, lowest group first, for at most ten bytes: AC 02 is 44 +
        // (2 << 7) = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            if (atEnd())
                throw std::runtime_error("unreadable statistics answer: cut-off number");
            const auto byte = quint8(_bytes[_at++]);
            // Widened before the shift, since an int could not hold the later groups.
            value |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        throw std::runtime_error("unreadable statistics answer: overlong number");
    }

    QByteArrayView bytes()
    {
        const quint64 length = varint();
        // Compared as unsigned before the conversion to qsizetype, so a huge length cannot turn
        // negative and pass. The subtraction is never negative, because the cursor never moves
        // beyond the end.
        if (length > quint64(_bytes.size() - _at))
            throw std::runtime_error("unreadable statistics answer: cut-off field");
        const QByteArrayView part = _bytes.sliced(_at, qsizetype(length));
        _at += qsizetype(length);
        return part;
    }

    // Passes over a field this reader does not want.
    void skip(int wireType)
    {
        switch (wireType) {
        case 0:
            varint();
            return;
        case 1:
            fixed(8);
            return;
        case 2:
            bytes();
            return;
        case 5:
            fixed(4);
            return;
        // Group markers, types 3 and 4, also end here: they carry no length by which to pass over
        // them.
        default:
            throw std::runtime_error("unreadable statistics answer: unknown wire type");
        }
    }

private:
    void fixed(qsizetype size)
    {
        if (size > _bytes.size() - _at)
            throw std::runtime_error("unreadable statistics answer: cut-off field");
        _at += size;
    }

    QByteArrayView _bytes;
    qsizetype _at = 0;
};

// The reverse of WireReader::varint(): 300 is written as AC 02, and zero as a single zero byte.
void putVarint(QByteArray &out, quint64 value)
{
    while (value >= 0x80) {
        out.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

} // namespace

QByteArray CoreAdapter::statsRequestMessage(const QString &pattern, bool reset)
{
    QByteArray message;
    const QByteArray text = pattern.toUtf8();
    // proto3 leaves out fields that hold their default value.
    if (!text.isEmpty()) {
        // A key is the field number shifted left by three, plus the wire type: 10 for this string,
        // 16 for the reset flag.
        message.append(char(1 << 3 | 2));
        putVarint(message, quint64(text.size()));
        message.append(text);
    }
    if (reset) {
        message.append(char(2 << 3 | 0));
        putVarint(message, 1);
    }
    // gRPC puts five bytes before a message: a compression flag, zero here, and the length with
    // its highest byte first. An empty pattern with reset gives 00 00 00 00 02 10 01.
    QByteArray body(5, '\0');
    const auto length = quint32(message.size());
    for (int i = 0; i < 4; ++i)
        body[1 + i] = char(length >> (8 * (3 - i)));
    return body + message;
}

QByteArray CoreAdapter::statsResponseToJson(const QByteArray &grpcBody)
{
    // Five bytes alone are a valid, empty message and lead to an answer without counters.
    if (grpcBody.size() < 5)
        throw std::runtime_error("unreadable statistics answer: no message");
    if (grpcBody[0] != 0)
        throw std::runtime_error("unreadable statistics answer: compressed message");
    quint32 length = 0;
    for (int i = 1; i < 5; ++i)
        length = length << 8 | quint8(grpcBody[i]);
    // The length must match exactly, so a cut-off body and one with a second message are both
    // refused.
    if (qsizetype(length) != grpcBody.size() - 5)
        throw std::runtime_error("unreadable statistics answer: message length does not match");

    Json stats = Json::array();
    WireReader response(QByteArrayView(grpcBody).sliced(5));
    while (!response.atEnd()) {
        const quint64 key = response.varint();
        if (key >> 3 != 1 || (key & 7) != 2) {
            response.skip(int(key & 7));
            continue;
        }
        // A reader of its own confines the inner fields to this counter, so a wrong length inside
        // cannot reach into the next one.
        WireReader stat(response.bytes());
        std::string name;
        qint64 value = 0;
        while (!stat.atEnd()) {
            const quint64 field = stat.varint();
            // Compares the whole key, so a known field number with an unexpected wire type is
            // skipped rather than misread.
            if (field == (1 << 3 | 2)) {
                const QByteArrayView text = stat.bytes();
                name.assign(text.data(), size_t(text.size()));
            } else if (field == (2 << 3 | 0)) {
                // An int64 travels as its 64-bit two's complement pattern, so the cast brings
                // negative values back.
                value = qint64(stat.varint());
            } else {
                stat.skip(int(field & 7));
            }
        }
        addStat(stats, name, value);
    }
    return statsJson(std::move(stats));
}

QString CoreAdapter::versionLine(const QString &v2rayVersionLine)
{
    const QString line = v2rayVersionLine.trimmed();
    // A line of nothing but spaces counts as empty too, because it is trimmed first.
    if (line.isEmpty())
        return QStringLiteral("Linux core adapter for Debian's v2ray: v2ray not found");
    return QStringLiteral("Linux core adapter on Debian's v2ray: %1").arg(line);
}
