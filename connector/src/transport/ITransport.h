#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace brivan::xd {

// A channel to the design application's plug-in: one JSON text out, one reply text back.
class ITransport {
public:
    virtual ~ITransport() = default;

    // Whether the transport has a live connection.
    virtual bool IsConnected() const = 0;

    // Sends one request object and returns the typed reply (defined once in BaseTransport.h).
    template <typename T, typename Request> QCoro::Task<T> Send(Request request);

protected:
    // Sends one JSON text and returns the raw reply text; each concrete transport implements
    // only this and IsConnected.
    virtual QCoro::Task<QString> Send(QString message) = 0;
};

} // namespace brivan::xd
