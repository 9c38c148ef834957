#pragma once

#include "api/IAuthProvider.h"
#include "models/Spots.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace brivan::client {

// The client side of the cloud service's live event channel, on which the service announces
// events such as a new message. Its events are raised on the thread that runs it.
class ISocketConnector : public QObject {
    Q_OBJECT

public:
    // True once the channel is open, false again after an error or a lost connection.
    virtual bool IsReady() const = 0;
    virtual void SetAuthProvider(std::shared_ptr<IAuthProvider> provider) = 0;
    // Opens the channel: fails, before anything is opened, without a provider or when the provider
    // gives no token; otherwise the channel connects on its own and stays connected (Connected,
    // Error). A later call while the channel exists does nothing.
    virtual QCoro::Task<> Connect() = 0;
    // Sends "message:create" with the spot and text, connecting first when the channel was never
    // opened; sent once the channel is open.
    virtual QCoro::Task<> SendMessage(QString spotId, QString message) = 0;

signals:
    void Connected(brivan::client::ISocketConnector *sender);
    void Error(brivan::client::ISocketConnector *sender);
    void MessageCreated(brivan::client::ISocketConnector *sender, const brivan::client::Message &message);

protected:
    explicit ISocketConnector(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace brivan::client
