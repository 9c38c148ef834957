#pragma once

#include "ITransport.h"
#include "protocol/ProtocolJson.h"

namespace brivan::xd {

// Base of every concrete transport. The generic send (request object to JSON text, reply text to a
// typed response or a connector exception) lives here once for all of them.
class BaseTransport : public ITransport {
public:
    using ITransport::Send;
};

// Error replies: "api.no_handshake" raises brivan::IOException (the kind the connector retries),
// the other known codes their connector exception, any other code XdApplicationException with the
// code as message. A reply that is not JSON of the expected shape raises JsonReadException.
template <typename T, typename Request> QCoro::Task<T> ITransport::Send(Request request) {
    const QString message = QString::fromStdString(ProtocolJson::WriteRequest(request));
    const QString reply = co_await Send(message);
    // The text keeps spare room past its end, so the document reply is parsed where it lies.
    const QByteArray utf8 = reply.toUtf8();
    std::string text;
    text.reserve(static_cast<std::size_t>(utf8.size()) + ProtocolJson::ReplyPadding);
    text.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (ProtocolJson::IsErrorReply(text)) {
        ProtocolJson::ThrowErrorReply(text, message);
    }
    co_return ProtocolJson::ReadReply<T>(text);
}

} // namespace brivan::xd
