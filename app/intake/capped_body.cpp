#include "intake/capped_body.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Decoded in steps of this size, so one small piece of a compressed body never expands far
// beyond the cap before it is checked.
constexpr qsizetype outputStep = 64 * 1024;

} // namespace

struct CappedBody::Inflater
{
    z_stream stream{};
    bool started = false;
    ~Inflater()
    {
        if (started)
            inflateEnd(&stream);
    }
};

CappedBody::Coding CappedBody::codingOf(const QByteArray &contentEncoding)
{
    const QByteArray coding = contentEncoding.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return Coding::identity;
    if (coding == "gzip" || coding == "x-gzip")
        return Coding::gzip;
    if (coding == "deflate")
        return Coding::deflate;
    return Coding::unsupported;
}

CappedBody::CappedBody(Coding coding, qint64 cap) : _coding(coding), _cap(cap)
{
    if (_coding == Coding::unsupported)
        _state = State::damaged;
}

CappedBody::~CappedBody() = default;

bool CappedBody::append(const QByteArray &bytes)
{
    if (_state != State::receiving)
        return false;
    if (_coding == Coding::identity) {
        if (_body.size() + bytes.size() > _cap) {
            _state = State::tooLarge;
            _body.clear();
            return false;
        }
        _body += bytes;
        return true;
    }
    return _inflate(bytes);
}

bool CappedBody::_inflate(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return true;
    if (!_inflater) {
        _inflater = std::make_unique<Inflater>();
        int windowBits = 15 + 32; // gzip or zlib wrapper, told apart by the header
        // "deflate" is meant to be zlib-wrapped, but some servers send the raw stream: a zlib
        // header is a multiple of 31 with method 8.
        if (_coding == Coding::deflate) {
            const auto cmf = uchar(bytes[0]);
            const bool wrapped = bytes.size() >= 2 && (cmf & 0x0f) == 8 && ((cmf << 8) | uchar(bytes[1])) % 31 == 0;
            windowBits = wrapped ? 15 : -15;
        }
        if (inflateInit2(&_inflater->stream, windowBits) != Z_OK) {
            _state = State::damaged;
            return false;
        }
        _inflater->started = true;
    }
    z_stream &stream = _inflater->stream;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    while (true) {
        if (_ended) {
            if (stream.avail_in == 0)
                break;
            // Another gzip member may follow the first; anything else after the end is damage.
            if (_coding != Coding::gzip || inflateReset(&stream) != Z_OK) {
                _state = State::damaged;
                _body.clear();
                return false;
            }
            _ended = false;
        }
        const qsizetype before = _body.size();
        const qsizetype room = qsizetype(std::min<qint64>(outputStep, _cap - before + 1));
        _body.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef *>(_body.data() + before);
        stream.avail_out = uInt(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        _body.resize(before + (room - qsizetype(stream.avail_out)));
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            _state = State::damaged;
            _body.clear();
            return false;
        }
        if (_body.size() > _cap) {
            _state = State::tooLarge;
            _body.clear();
            return false;
        }
        if (result == Z_STREAM_END)
            _ended = true;
        // Room left over means zlib took all the input it could: wait for more.
        else if (stream.avail_out > 0)
            break;
    }
    return true;
}

bool CappedBody::finish()
{
    if (_state != State::receiving)
        return false;
    // A compressed body that stopped before its end is damaged: what came may be only part of the list.
    if (_coding != Coding::identity && _inflater && !_ended) {
        _state = State::damaged;
        _body.clear();
        return false;
    }
    return true;
}
