#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace brivan::platform {

// The messages of an application-service connection are sets of text keys and text values.
using ValueSet = QMap<QString, QString>;

enum class AppServiceResponseStatus {
    Success,
    // The peer could not answer, or the connection was lost before it did.
    Failure,
    // The request was larger than a frame may be; it was never sent.
    MessageSizeTooLarge,
    // The peer answered with a status this side does not know.
    Unknown,
    // The peer did not answer within the request time-out, and this side stopped waiting. It is
    // never sent over the connection.
    TimedOut,
};

struct AppServiceResponse {
    AppServiceResponseStatus Status = AppServiceResponseStatus::Failure;
    ValueSet Message;
};

// What one side may send: a frame is at most this large, and the first frame of a connection (the
// token) much smaller. How long one side waits: for the answer to each of its requests, and for the
// rest of a frame the peer has begun.
struct AppServiceLimits {
    qint64 maxFrameBytes = 256LL * 1024 * 1024;
    qint64 maxHandshakeBytes = 4096;
    std::chrono::milliseconds requestTimeout{5 * 60 * 1000};
    std::chrono::milliseconds idleTimeout{30 * 1000};
};

// A frame that breaks the format: the connection that carried it is closed.
class AppServiceProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One decoded frame after the handshake: a request (no status) or a response to one of ours.
struct AppServiceFrame {
    std::uint64_t Id = 0;
    std::optional<AppServiceResponseStatus> Status;
    ValueSet Values;
};

// A frame is a 4-byte big-endian length and that many bytes of one JSON object.
QByteArray EncodeFrame(const QByteArray &body);

// Takes one whole frame's body out of the device when all of it has arrived, and nothing
// otherwise; bytes of later frames stay buffered in the device. A length over the bound throws
// before the body is waited for.
std::optional<QByteArray> TakeFrame(QIODevice &device, qint64 maxBytes);

QByteArray EncodeRequest(std::uint64_t id, const ValueSet &values);
QByteArray EncodeResponse(std::uint64_t id, AppServiceResponseStatus status, const ValueSet &values);
AppServiceFrame DecodeFrame(const QByteArray &body);

// A value that carries a list of texts holds the text of a JSON array of strings. It is read as
// frames are, and more strictly: nothing may nest inside the array, so no depth of brackets costs
// more than the text itself. None when the value is anything else.
std::optional<QStringList> DecodeTextList(const QString &value);

QByteArray EncodeHandshake(const QString &token);
QString DecodeHandshake(const QByteArray &body);

} // namespace brivan::platform
