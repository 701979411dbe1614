#pragma once

#include <QByteArray>

#include <memory>

// The body of a download as it arrives: decoded from its content coding (gzip or deflate) piece
// by piece, and refused as soon as the decoded size passes a cap, so that memory stays near the
// cap whatever the server sends, a small compressed body that expands enormously included.
class CappedBody
{
public:
    enum class Coding { identity, gzip, deflate, unsupported };
    enum class State { receiving, tooLarge, damaged };

    // The coding named by a Content-Encoding header: empty and "identity" mean none; "gzip",
    // "x-gzip" and "deflate" are decoded; anything else (other codings, several in a row) is not.
    static Coding codingOf(const QByteArray &contentEncoding);

    CappedBody(Coding coding, qint64 cap);
    ~CappedBody();
    CappedBody(const CappedBody &) = delete;
    CappedBody &operator=(const CappedBody &) = delete;

    // Decodes and keeps `bytes`. False once the body is too large or cannot be decoded; later
    // bytes are then ignored and the download should be abandoned.
    bool append(const QByteArray &bytes);
    // At the end of the download: false when a compressed body stopped before its end.
    bool finish();

    State state() const { return _state; }
    // Decoded bytes so far.
    qint64 size() const { return _body.size(); }
    QByteArray take() { return std::move(_body); }

private:
    bool _inflate(const QByteArray &bytes);

    struct Inflater;
    Coding _coding;
    qint64 _cap;
    State _state = State::receiving;
    QByteArray _body;
    std::unique_ptr<Inflater> _inflater;
    bool _ended = false;
};
