/*
 * Feeds the decoder 10000 randomly damaged streams, cut at random places, and compares the result
 * with a simple second reading of the same bytes. Mutator builds a valid stream, damages it and
 * picks the cuts; Expected then works out which frames must appear and whether the stream must be
 * refused. All draws come from one generator, so a failing round is reached again by running from
 * the seed through the rounds before it.
 */
#include "DecodeInPieces.h"
#include "socket/FrameCodec.h"

#include "core/IOException.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace brivan::xd {
namespace {

// Well above the 600-byte bodies of ValidStream, so a refusal comes from a mutation and not from
// the size of a generated frame.
constexpr qint64 Limit = 4096;

struct Outcome {
    std::vector<QByteArray> frames;
    bool refused = false;

    bool operator==(const Outcome &) const = default;
};

// The framing read the plain way, all at once: whole frames up to the first invalid length.
Outcome Expected(const QByteArray &stream) {
    Outcome outcome;
    qsizetype at = 0;
    while (stream.size() - at >= 8) {
        const qint64 length = qFromBigEndian<qint64>(stream.constData() + at);
        // Checked before the bytes at hand are counted, since a bad length is refused without
        // waiting for a body: a lone prefix of 4097 is refused, a lone 4096 is merely unfinished.
        if (length < 0 || length > Limit) {
            outcome.refused = true;
            break;
        }
        if (stream.size() - at - 8 < length) {
            break;
        }
        outcome.frames.push_back(stream.mid(at + 8, length));
        at += 8 + length;
    }
    return outcome;
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    QByteArray ValidStream() {
        QByteArray stream;
        const int frames = Pick(1, 5);
        for (int i = 0; i < frames; ++i) {
            const int size = Pick(0, 3) == 0 ? 0 : Pick(1, 600);
            QByteArray body(size, Qt::Uninitialized);
            std::generate(body.begin(), body.end(), [this] { return static_cast<char>(Pick(0, 255)); });
            stream += Prefix(body.size()) + body;
        }
        return stream;
    }

    QByteArray Mutate(QByteArray stream) {
        const int mutations = Pick(1, 3);
        // Truncation can leave nothing, and the bit flip needs at least one byte to pick from,
        // hence the check before each mutation.
        for (int i = 0; i < mutations && !stream.isEmpty(); ++i) {
            switch (Pick(0, 3)) {
            case 0: // truncation
                stream.truncate(Pick(0, int(stream.size())));
                break;
            case 1: // bit flips anywhere, prefixes included
                for (int flips = Pick(1, 8); flips > 0; --flips) {
                    stream[Pick(0, int(stream.size()) - 1)] ^= char(1 << Pick(0, 7));
                }
                break;
            case 2: { // a length that must be refused or a huge valid-looking one
                static constexpr qint64 lengths[] = {-1,
                                                     std::numeric_limits<qint64>::min(),
                                                     std::numeric_limits<qint64>::max(),
                                                     Limit + 1,
                                                     DefaultMaxFrameBytes,
                                                     Limit};
                // The prefix may land inside a body. That frame keeps its old length, so its last
                // 8 bytes are pushed out and read as the next prefix. Of these lengths only Limit
                // itself is accepted.
                const QByteArray prefix = Prefix(lengths[Pick(0, std::size(lengths) - 1)]);
                const int at = Pick(0, int(stream.size()));
                stream = stream.left(at) + prefix + stream.mid(at);
                break;
            }
            default: // garbage appended
                // One byte value repeated. After a whole frame, 16 zero bytes read as two empty
                // frames, while fewer than 8 bytes stay an unfinished prefix.
                stream += QByteArray(Pick(1, 20), char(Pick(0, 255)));
                break;
            }
        }
        return stream;
    }

    std::vector<qsizetype> Cuts(qsizetype size) {
        std::vector<qsizetype> cuts;
        // Cuts may repeat or fall on 0 or the end, so empty pieces are tried as well.
        for (int n = size == 0 ? 0 : Pick(0, 12); n > 0; --n) {
            cuts.push_back(Pick(0, int(size)));
        }
        std::sort(cuts.begin(), cuts.end());
        return cuts;
    }

private:
    static QByteArray Prefix(qint64 length) {
        QByteArray prefix(8, Qt::Uninitialized);
        qToBigEndian<qint64>(length, prefix.data());
        return prefix;
    }

    // Both ends are included, and low must not exceed high.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    std::mt19937 m_random;
};

TEST(FrameDecoderMutationTest, MutatedStreamsGiveWholeFramesOrTheLengthError) {
    constexpr unsigned Seed = 20270101;
    Mutator mutator(Seed);
    for (int round = 0; round < 10000; ++round) {
        const QByteArray stream = mutator.Mutate(mutator.ValidStream());
        const std::vector<qsizetype> cuts = mutator.Cuts(stream.size());

        const DecodedStream decoded = DecodeInPieces(stream, cuts, Limit);
        if (decoded.error) {
            ASSERT_NE(decoded.error->find("Invalid frame length"), std::string::npos)
                << "seed " << Seed << ", round " << round << ": " << *decoded.error;
        }
        const Outcome actual{decoded.frames, decoded.error.has_value()};
        ASSERT_EQ(actual, Expected(stream)) << "seed " << Seed << ", round " << round << ", " << stream.size()
                                            << " bytes in " << cuts.size() + 1 << " pieces";
    }
}

} // namespace
} // namespace brivan::xd
