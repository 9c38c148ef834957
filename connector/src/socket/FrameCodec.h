#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>

namespace brivan::xd {

// Frames on the plug-in socket: an 8-byte big-endian signed length, then that many bytes of body.
inline constexpr qint64 FramePrefixBytes = 8;
inline constexpr qint64 DefaultMaxFrameBytes = 256LL * 1024 * 1024;

// The text as pure ASCII: every non-ASCII UTF-16 code unit becomes a \uXXXX escape, so a character
// outside the BMP becomes its surrogate pair. Non-ASCII characters can only stand inside JSON
// strings, where a peer reads the escape as the same character.
QByteArray EscapeNonAscii(const QString &text);

// One whole outgoing frame: the prefix counts the bytes of the escaped text.
QByteArray EncodeFrame(const QString &message);

// Cuts a byte stream into frames, whatever the pieces it arrives in. The length comes from the
// peer, so a negative one or one above the limit is refused before any of its body is kept.
class FrameDecoder {
public:
    // Where the stream stands between whole frames.
    enum class Position { BetweenFrames, InsidePrefix, InsideBody };

    explicit FrameDecoder(qint64 maxFrameBytes = DefaultMaxFrameBytes);

    // Adds the next bytes of the stream. Throws the input/output error once the stream is invalid.
    void Feed(QByteArrayView bytes);

    // The oldest whole frame not yet taken, if one has arrived. Throws the input/output error when
    // the next prefix announces an invalid length; the stream cannot be read past it, so every
    // later call throws the same.
    std::optional<QByteArray> Take();

    Position Where() const;
    // Bytes received of the prefix or body that has not arrived whole.
    qint64 PartialBytes() const;
    // The length the current prefix announced, while inside a body.
    qint64 AnnouncedLength() const;

private:
    qint64 Buffered() const { return m_buffer.size() - m_offset; }
    qint64 PeekLength() const;
    [[noreturn]] void Fail(std::string message);

    qint64 m_maxFrameBytes;
    QByteArray m_buffer;
    qint64 m_offset = 0;
    std::string m_error;
};

} // namespace brivan::xd
