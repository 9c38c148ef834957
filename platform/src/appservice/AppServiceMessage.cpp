/*
 * Converts between value sets and length-prefixed JSON frames. For sending, Encode builds the body
 * through AppendString and EncodeFrame puts the length in front. For receiving, TakeFrame cuts one
 * body out of the device, and DecodeFrame or DecodeHandshake parses it and copies the texts into
 * Qt strings. Malformed frames throw AppServiceProtocolError, whereas DecodeTextList, which reads
 * a value rather than a frame, returns none. The functions keep no state between calls, so an
 * incomplete frame simply stays in the device.
 */
#include "AppServiceMessage.h"

#include <QtEndian>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace brivan::platform {

namespace {

constexpr qint64 HeaderBytes = 4;

struct StatusName {
    AppServiceResponseStatus status;
    const char *name;
};

// The names are the wire format, so both sides must agree on them. TimedOut has no entry because
// it arises only locally; NameOf would turn it into "unknown".
constexpr std::array StatusNames{
    StatusName{AppServiceResponseStatus::Success, "success"},
    StatusName{AppServiceResponseStatus::Failure, "failure"},
    StatusName{AppServiceResponseStatus::MessageSizeTooLarge, "message-size-too-large"},
    StatusName{AppServiceResponseStatus::Unknown, "unknown"},
};

const char *NameOf(AppServiceResponseStatus status) {
    for (const auto &entry : StatusNames) {
        if (entry.status == status) {
            return entry.name;
        }
    }
    return "unknown";
}

AppServiceResponseStatus StatusOf(std::string_view name) {
    for (const auto &entry : StatusNames) {
        if (name == entry.name) {
            return entry.status;
        }
    }
    // A name outside the table still yields a status, so the frame counts as a response and
    // completes its request.
    return AppServiceResponseStatus::Unknown;
}

// Frames carry the design application's replies, tens of megabytes of JSON text inside one value,
// and are read and written on the user-interface thread: strings are escaped in runs and frames
// are read with simdjson.
// Bytes that stand for themselves inside a JSON string.
constexpr std::array<bool, 256> Plain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 256; ++c) {
        // Bytes from 0x80 up count as plain, so multi-byte UTF-8 characters pass through
        // unchanged.
        plain[c] = c >= 0x20 && c != '"' && c != '\\';
    }
    return plain;
}();

// The escape of a byte that does not stand for itself.
std::string_view EscapeOf(unsigned char c, std::array<char, 6> &scratch) {
    static constexpr char Hex[] = "0123456789abcdef";
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        scratch = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xf]};
        return {scratch.data(), scratch.size()};
    }
}

// Measures first and then writes in place, plain runs at once: a reply has millions of quotes,
// and escaping byte by byte would cost more than the parse on the other side.
void AppendString(QByteArray &out, QByteArrayView utf8) {
    const auto *begin = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = begin + utf8.size();
    std::array<char, 6> scratch{};
    // Starts with the text and its two quotes, then adds the extra bytes of each escape. For a"b
    // that is 3 + 2 + 1 = 6 bytes. The second pass must write exactly this many, so both passes
    // have to use Plain and EscapeOf alike.
    qsizetype size = utf8.size() + 2;
    for (const auto *p = begin; p != end; ++p) {
        if (!Plain[*p]) {
            size += static_cast<qsizetype>(EscapeOf(*p, scratch).size()) - 1;
        }
    }
    const qsizetype start = out.size();
    out.resize(start + size);
    // Taken after resize, which may move the buffer.
    char *to = out.data() + start;
    *to++ = '"';
    for (const auto *p = begin; p != end;) {
        const auto *run = p;
        while (p != end && Plain[*p]) {
            ++p;
        }
        to = std::copy(run, p, to);
        if (p != end) {
            const std::string_view escape = EscapeOf(*p++, scratch);
            to = std::copy(escape.begin(), escape.end(), to);
        }
    }
    *to = '"';
}

QByteArray Encode(std::uint64_t id, const char *status, const ValueSet &values) {
    QByteArray out;
    // Only a guess to avoid regrowing the buffer: half as much again for each value leaves room
    // for escapes, and a wrong guess costs a reallocation, not correctness.
    qsizetype size = 64;
    for (auto it = values.begin(); it != values.end(); ++it) {
        size += 8 + it.key().size() + it.value().size() * 3 / 2;
    }
    out.reserve(size);
    out.append("{\"id\":").append(QByteArray::number(static_cast<qulonglong>(id)));
    // A null status makes a request such as {"id":7,"values":{"a":"b"}}. A response has "status"
    // between the two, and its presence is what DecodeFrame tells them apart by.
    if (status) {
        out.append(",\"status\":");
        AppendString(out, status);
    }
    out.append(",\"values\":{");
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it != values.begin()) {
            out.append(',');
        }
        AppendString(out, it.key().toUtf8());
        out.append(':');
        AppendString(out, it.value().toUtf8());
    }
    out.append("}}");
    return out;
}

// Makes a copy, which matters because simdjson's views point into the parser's memory and end with
// it.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The returned object refers to memory inside the parser, so the caller owns the parser and must
// keep it alive while reading the object.
simdjson::dom::object ParseObject(simdjson::dom::parser &parser, const QByteArray &body) {
    simdjson::dom::object object;
    if (parser.parse(body.constData(), static_cast<size_t>(body.size())).get(object) != simdjson::SUCCESS) {
        throw AppServiceProtocolError("a frame is not a JSON object");
    }
    return object;
}

ValueSet ValuesOf(const simdjson::dom::object &frame) {
    simdjson::dom::object object;
    if (frame["values"].get(object) != simdjson::SUCCESS) {
        throw AppServiceProtocolError("a frame has no \"values\" object");
    }
    ValueSet values;
    for (auto [key, value] : object) {
        std::string_view text;
        if (value.get(text) != simdjson::SUCCESS) {
            throw AppServiceProtocolError("a value is not a text");
        }
        // A repeated key replaces the earlier value, so the last one wins. Numbers, nested objects
        // and null are rejected above rather than converted.
        values.insert(Text(key), Text(text));
    }
    return values;
}

} // namespace

QByteArray EncodeFrame(const QByteArray &body) {
    QByteArray frame(HeaderBytes, Qt::Uninitialized);
    // The length counts the body without the header: 300 bytes give 00 00 01 2c. It has 32 bits,
    // so a body must stay below 4 GiB; SendMessage and Serve compare theirs with maxFrameBytes
    // first.
    qToBigEndian(static_cast<quint32>(body.size()), frame.data());
    frame.append(body);
    return frame;
}

std::optional<QByteArray> TakeFrame(QIODevice &device, qint64 maxBytes) {
    if (device.bytesAvailable() < HeaderBytes) {
        return std::nullopt;
    }
    // Peeked, not read: if the body is incomplete, the header is still there for the next call.
    const QByteArray header = device.peek(HeaderBytes);
    // Held in 64 bits, so adding the header size below cannot overflow even for the largest 32-bit
    // length.
    const qint64 length = qFromBigEndian<quint32>(header.constData());
    if (length > maxBytes) {
        throw AppServiceProtocolError("a frame is larger than allowed");
    }
    // A 300-byte body needs 304 bytes buffered; with 200 there, nothing is taken and the caller
    // tries again when more arrives.
    if (device.bytesAvailable() < HeaderBytes + length) {
        return std::nullopt;
    }
    device.skip(HeaderBytes);
    // A length of 0 gives an empty body, not none; parsing then rejects it as no JSON object.
    return device.read(length);
}

QByteArray EncodeRequest(std::uint64_t id, const ValueSet &values) {
    return Encode(id, nullptr, values);
}

QByteArray EncodeResponse(std::uint64_t id, AppServiceResponseStatus status, const ValueSet &values) {
    return Encode(id, NameOf(status), values);
}

AppServiceFrame DecodeFrame(const QByteArray &body) {
    simdjson::dom::parser parser;
    const simdjson::dom::object json = ParseObject(parser, body);
    AppServiceFrame frame;
    // Id 0 is refused together with missing, negative and non-integer ids; the sender counts from
    // 1.
    if (json["id"].get_uint64().get(frame.Id) != simdjson::SUCCESS || frame.Id == 0) {
        throw AppServiceProtocolError("a frame has no request id");
    }
    // A missing status is no error but marks a request. One that is present must be a text, so
    // null is refused rather than read as missing.
    if (simdjson::dom::element status; json["status"].get(status) == simdjson::SUCCESS) {
        std::string_view name;
        if (status.get(name) != simdjson::SUCCESS) {
            throw AppServiceProtocolError("a response status is not a text");
        }
        frame.Status = StatusOf(name);
    }
    frame.Values = ValuesOf(json);
    return frame;
}

std::optional<QStringList> DecodeTextList(const QString &value) {
    const QByteArray text = value.toUtf8();
    simdjson::dom::parser parser;
    // The array itself is the only level; anything opened inside it ends the parse there.
    simdjson::dom::array array;
    // The capacity is at least 1 even for an empty text, which then fails to parse and gives none.
    if (parser.allocate(std::max<size_t>(static_cast<size_t>(text.size()), 1), 2) != simdjson::SUCCESS ||
        parser.parse(text.constData(), static_cast<size_t>(text.size())).get(array) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    QStringList texts;
    for (simdjson::dom::element item : array) {
        std::string_view entry;
        if (item.get(entry) != simdjson::SUCCESS) {
            // One wrong item discards the whole list: ["a","b"] gives two texts, while ["a",1]
            // gives none rather than just "a".
            return std::nullopt;
        }
        texts.append(Text(entry));
    }
    return texts;
}

QByteArray EncodeHandshake(const QString &token) {
    QByteArray out("{\"token\":");
    // Escaped like any other text, so the token's characters cannot break the JSON. A 64-character
    // token makes a body of 9 + 66 + 1 = 76 bytes, far below the default handshake limit of 4096.
    AppendString(out, token.toUtf8());
    out.append('}');
    return out;
}

QString DecodeHandshake(const QByteArray &body) {
    simdjson::dom::parser parser;
    std::string_view token;
    // The parser is a local of this function, so the view stays valid until Text copies it.
    if (ParseObject(parser, body)["token"].get(token) != simdjson::SUCCESS) {
        throw AppServiceProtocolError("the first frame carries no token");
    }
    return Text(token);
}

} // namespace brivan::platform
