/*
 * Turns text into length-prefixed frames and cuts an incoming byte stream back into them. Feed
 * appends to one buffer and Take advances an offset through it, returning nothing until a frame is
 * whole. An invalid length ends the decoder for good: its message is stored, and both Feed and
 * Take throw it from then on.
 */
#include "FrameCodec.h"

#include "core/IOException.h"

#include <QtEndian>

namespace brivan::xd {

namespace {

// Consumed bytes are cut off the front only once they outweigh what is left, so a large body that
// arrives in many pieces is not copied again for every frame taken.
constexpr qint64 CompactThreshold = 64 * 1024;

} // namespace

QByteArray EscapeNonAscii(const QString &text) {
    static constexpr char Hex[] = "0123456789abcdef";
    QByteArray ascii;
    ascii.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            ascii.append(static_cast<char>(unit));
            continue;
        }
        const char escape[] = {
            '\\',           'u', Hex[(unit >> 12) & 0xF], Hex[(unit >> 8) & 0xF], Hex[(unit >> 4) & 0xF],
            Hex[unit & 0xF]};
        ascii.append(escape, sizeof escape);
    }
    return ascii;
}

// A message of the single character U+00E9 has a six-byte body, so the prefix holds 6 and the
// frame is 14 bytes long.
QByteArray EncodeFrame(const QString &message) {
    const QByteArray body = EscapeNonAscii(message);
    QByteArray frame(FramePrefixBytes, Qt::Uninitialized);
    qToBigEndian<qint64>(body.size(), frame.data());
    frame.append(body);
    return frame;
}

FrameDecoder::FrameDecoder(qint64 maxFrameBytes) : m_maxFrameBytes(maxFrameBytes) {}

void FrameDecoder::Feed(QByteArrayView bytes) {
    if (!m_error.empty()) {
        throw IOException(m_error);
    }
    m_buffer.append(bytes);
}

std::optional<QByteArray> FrameDecoder::Take() {
    if (!m_error.empty()) {
        throw IOException(m_error);
    }
    if (Buffered() < FramePrefixBytes) {
        return std::nullopt;
    }
    const qint64 length = PeekLength();
    if (length < 0) {
        Fail("Invalid frame length " + std::to_string(length) + ": a length is never negative");
    }
    if (length > m_maxFrameBytes) {
        Fail("Invalid frame length " + std::to_string(length) + ": more than the limit of " +
             std::to_string(m_maxFrameBytes) + " bytes");
    }
    // A length of 0 passes as soon as the prefix is in and yields an empty frame, which is not the
    // same as no frame.
    if (Buffered() - FramePrefixBytes < length) {
        return std::nullopt;
    }
    QByteArray frame = m_buffer.mid(m_offset + FramePrefixBytes, length);
    m_offset += FramePrefixBytes + length;
    // With 70000 bytes consumed and 10000 left the front is cut off; with 80000 left it stays for
    // now.
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    } else if (m_offset > CompactThreshold && m_offset > Buffered()) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    return frame;
}

// Tells the truth about a partial frame once Take has returned nothing; a whole frame still
// waiting would also count as InsideBody.
FrameDecoder::Position FrameDecoder::Where() const {
    if (Buffered() == 0) {
        return Position::BetweenFrames;
    }
    return Buffered() < FramePrefixBytes ? Position::InsidePrefix : Position::InsideBody;
}

qint64 FrameDecoder::PartialBytes() const {
    return Where() == Position::InsideBody ? Buffered() - FramePrefixBytes : Buffered();
}

qint64 FrameDecoder::AnnouncedLength() const {
    return Where() == Position::InsideBody ? PeekLength() : 0;
}

// Needs eight buffered bytes, which both callers establish first.
qint64 FrameDecoder::PeekLength() const {
    return qFromBigEndian<qint64>(m_buffer.constData() + m_offset);
}

void FrameDecoder::Fail(std::string message) {
    m_error = std::move(message);
    m_buffer.clear();
    m_offset = 0;
    throw IOException(m_error);
}

} // namespace brivan::xd
