/*
 * Checks the frame encoder and decoder against frames built by hand: an 8-byte big-endian signed
 * length, then that many body bytes. Prefix and Frame write this layout without the codec, so the
 * expected bytes do not come from the code under test. Some decoder tests send a stream through
 * DecodeInPieces with a list of cut offsets and compare frames and error; the last two drive a
 * FrameDecoder through Feed and Take to look at its state between calls.
 */
#include "socket/FrameCodec.h"
#include "DecodeInPieces.h"

#include "core/IOException.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace brivan::xd {
namespace {

// Takes lengths no body can have, such as -1, so that bad prefixes can be built. The array needs
// no fill because the 64-bit write covers all 8 bytes: Prefix(256) is six zero bytes, then 01 00.
QByteArray Prefix(qint64 length) {
    QByteArray prefix(8, Qt::Uninitialized);
    qToBigEndian<qint64>(length, prefix.data());
    return prefix;
}

QByteArray Frame(const QByteArray &body) {
    return Prefix(body.size()) + body;
}

TEST(FrameEncoderTest, WritesTheByteCountAndPureAscii) {
    struct Case {
        const char *name;
        QString message;
        QByteArray body;
    };
    // The prefix must count bytes after escaping: the four characters of the Latin-1 case become 3
    // + 6 = 9 bytes. U+1F600 needs two UTF-16 units, d83d and de00, so it takes 12 bytes. Tab and
    // DEL are ASCII and pass unescaped.
    const Case cases[] = {
        {"the list request", R"({"request":"list.open_documents"})", R"({"request":"list.open_documents"})"},
        {"empty text", "", ""},
        {"ASCII controls and DEL stay", QString::fromLatin1("a\tb\x7f"), "a\tb\x7f"},
        {"Latin-1 letter", QString::fromUtf8("caf\u00e9"), R"(caf\u00e9)"},
        {"BMP characters", QString::fromUtf8("\u65e5\u672c \u2014"), R"(\u65e5\u672c \u2014)"},
        {"outside the BMP becomes a surrogate pair", QString::fromUtf8("\U0001F600!"), R"(\ud83d\ude00!)"},
        {"inside a JSON string", QString::fromUtf8(R"({"document":"Gr\u00fc\u00dfe"})"),
         R"({"document":"Gr\u00fc\u00dfe"})"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodeFrame(c.message), Frame(c.body)) << c.name;
    }
}

// What a decoder made of a stream: its frames and, if it refused the stream, the error.

std::vector<qsizetype> EveryByte(const QByteArray &stream) {
    // Offsets 0 and size() are left out because they would split nothing off. A 10-byte stream
    // gives 1 to 9, thus ten pieces; an empty or one-byte stream gives no cuts.
    std::vector<qsizetype> cuts;
    for (qsizetype i = 1; i < stream.size(); ++i) {
        cuts.push_back(i);
    }
    return cuts;
}

TEST(FrameDecoderTest, CutsStreamsIntoFramesWhateverThePieces) {
    const QByteArray body256(256, 'x');
    struct Case {
        const char *name;
        QByteArray stream;
        qint64 maxFrameBytes;
        std::vector<QByteArray> frames;
        const char *error; // part of the message, or null when the stream is valid
    };
    // An incomplete prefix or body is no error, just no frame yet, while a length out of range is
    // refused from the prefix alone, without a body. One message spells out 268435456, so a change
    // of DefaultMaxFrameBytes must be made in that text too.
    const Case cases[] = {
        {"one frame", Frame("{}"), DefaultMaxFrameBytes, {"{}"}, nullptr},
        {"an empty frame", Frame(""), DefaultMaxFrameBytes, {""}, nullptr},
        {"a 256-byte body", Prefix(256) + body256, DefaultMaxFrameBytes, {body256}, nullptr},
        {"three frames back to back",
         Frame("a") + Frame("") + Frame("ccc"),
         DefaultMaxFrameBytes,
         {"a", "", "ccc"},
         nullptr},
        {"a prefix alone", Prefix(5), DefaultMaxFrameBytes, {}, nullptr},
        {"part of a prefix", Prefix(5).left(3), DefaultMaxFrameBytes, {}, nullptr},
        {"part of a body", Prefix(5) + "abc", DefaultMaxFrameBytes, {}, nullptr},
        {"a frame of exactly the limit", Frame("abcd"), 4, {"abcd"}, nullptr},
        {"one byte above the limit", Frame("abcde"), 4, {}, "more than the limit of 4 bytes"},
        {"above the default limit",
         Prefix(DefaultMaxFrameBytes + 1),
         DefaultMaxFrameBytes,
         {},
         "Invalid frame length 268435457: more than the limit of 268435456 bytes"},
        {"the largest length", Prefix(std::numeric_limits<qint64>::max()), DefaultMaxFrameBytes, {}, "limit"},
        {"minus one",
         Prefix(-1),
         DefaultMaxFrameBytes,
         {},
         "Invalid frame length -1: a length is never negative"},
        {"the smallest length",
         Prefix(std::numeric_limits<qint64>::min()),
         DefaultMaxFrameBytes,
         {},
         "negative"},
        {"a good frame, then a bad prefix",
         Frame("ok") + Prefix(-7) + "zz",
         DefaultMaxFrameBytes,
         {"ok"},
         "Invalid frame length -7"},
    };
    for (const Case &c : cases) {
        const std::vector<std::pair<const char *, std::vector<qsizetype>>> splits = {
            {"whole", {}}, {"byte by byte", EveryByte(c.stream)}};
        for (const auto &[splitName, cuts] : splits) {
            const std::string name = std::string(c.name) + ", " + splitName;
            const DecodedStream outcome = DecodeInPieces(c.stream, cuts, c.maxFrameBytes);
            EXPECT_EQ(outcome.frames, c.frames) << name;
            if (c.error) {
                // An ASSERT, since the next line dereferences the optional.
                ASSERT_TRUE(outcome.error.has_value()) << name;
                EXPECT_NE(outcome.error->find(c.error), std::string::npos) << name << ": " << *outcome.error;
            } else {
                EXPECT_FALSE(outcome.error.has_value()) << name << ": " << outcome.error.value_or("");
            }
        }
    }
}

TEST(FrameDecoderTest, PrefixSplitAtEveryOffset) {
    const QByteArray stream = Frame("hello") + Frame("world");
    for (qsizetype offset = 1; offset < 8; ++offset) {
        // The second frame starts at 13, after 8 prefix bytes and the 5 of "hello", so offsets 1
        // to 7 cut inside one of the two prefixes.
        for (const qsizetype base : {qsizetype(0), qsizetype(13)}) {
            const DecodedStream outcome = DecodeInPieces(stream, {base + offset}, DefaultMaxFrameBytes);
            EXPECT_EQ(outcome.frames, (std::vector<QByteArray>{"hello", "world"}))
                << "frame at " << base << ", prefix cut after " << offset << " bytes";
            EXPECT_FALSE(outcome.error.has_value()) << "frame at " << base << ", cut " << offset;
        }
    }
}

TEST(FrameDecoderTest, KeepsTheRestOfTheStreamWhenItDropsTakenBytes) {
    // After a large frame the bytes taken are cut off the buffer; what followed must survive.
    QByteArray large(300 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i) {
        large[i] = char(i * 7);
    }
    const QByteArray stream = Frame(large) + Frame("after") + Frame(large.left(70000)) + Frame("end");
    // The large frame takes 307200 + 8 bytes, so the last size ends its first piece 4 bytes into
    // the prefix of "after". The other two sizes spread the large body over several pieces.
    for (const qsizetype piece : {qsizetype(65536), qsizetype(4099), qsizetype(300 * 1024 + 12)}) {
        std::vector<qsizetype> cuts;
        for (qsizetype at = piece; at < stream.size(); at += piece) {
            cuts.push_back(at);
        }
        const DecodedStream outcome = DecodeInPieces(stream, cuts, DefaultMaxFrameBytes);
        EXPECT_EQ(outcome.frames, (std::vector<QByteArray>{large, "after", large.left(70000), "end"}))
            << "pieces of " << piece << " bytes";
    }
}

TEST(FrameDecoderTest, TellsWhereAnUnfinishedFrameStands) {
    struct Case {
        const char *name;
        QByteArray stream;
        FrameDecoder::Position where;
        qint64 partial;
        qint64 announced;
    };
    // The partial count covers just the part being read: with 4 of 9 body bytes in, it is 4 and
    // not 12. The announced length stays 0 until all 8 prefix bytes have come.
    const Case cases[] = {
        {"nothing", "", FrameDecoder::Position::BetweenFrames, 0, 0},
        {"after a whole frame", Frame("a"), FrameDecoder::Position::BetweenFrames, 0, 0},
        {"three prefix bytes", Prefix(9).left(3), FrameDecoder::Position::InsidePrefix, 3, 0},
        {"a whole prefix", Prefix(9), FrameDecoder::Position::InsideBody, 0, 9},
        {"four of nine body bytes", Frame("a") + Prefix(9) + "abcd", FrameDecoder::Position::InsideBody, 4,
         9},
    };
    for (const Case &c : cases) {
        FrameDecoder decoder;
        decoder.Feed(c.stream);
        while (decoder.Take()) {
        }
        EXPECT_EQ(decoder.Where(), c.where) << c.name;
        EXPECT_EQ(decoder.PartialBytes(), c.partial) << c.name;
        EXPECT_EQ(decoder.AnnouncedLength(), c.announced) << c.name;
    }
}

TEST(FrameDecoderTest, StaysRefusedAfterAnInvalidLength) {
    FrameDecoder decoder;
    // This Feed must accept the bytes; the refusal is expected from Take. After it even a
    // well-formed frame is turned away, because a bad length leaves no way to tell where the next
    // frame starts.
    decoder.Feed(Prefix(-2));
    EXPECT_THROW(decoder.Take(), IOException);
    EXPECT_THROW(decoder.Feed(Frame("late")), IOException);
    EXPECT_THROW(decoder.Take(), IOException);
}

} // namespace
} // namespace brivan::xd
