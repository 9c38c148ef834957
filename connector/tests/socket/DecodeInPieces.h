#pragma once

#include "core/IOException.h"
#include "socket/FrameCodec.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace brivan::xd {

// The frames a stream gives, up to the error that ended it, if any.
struct DecodedStream {
    std::vector<QByteArray> frames;
    std::optional<std::string> error;
};

// Feeds the stream in pieces cut at the given offsets and takes frames after every piece, as a
// socket reader does.
inline DecodedStream DecodeInPieces(const QByteArray &stream, const std::vector<qsizetype> &cuts,
                                    qint64 maxFrameBytes) {
    FrameDecoder decoder(maxFrameBytes);
    DecodedStream decoded;
    qsizetype from = 0;
    std::vector<qsizetype> ends = cuts;
    ends.push_back(stream.size());
    try {
        for (const qsizetype end : ends) {
            decoder.Feed(QByteArrayView(stream).sliced(from, end - from));
            from = end;
            while (auto frame = decoder.Take()) {
                decoded.frames.push_back(*frame);
            }
        }
    } catch (const IOException &error) {
        decoded.error = error.what();
    }
    return decoded;
}

} // namespace brivan::xd
