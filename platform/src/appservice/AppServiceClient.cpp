/*
 * Turns a local socket's connect signals into one awaited result with a time limit, then sends the
 * token as the first frame and hands the socket to an AppServiceConnection, which does the later
 * reading and writing.
 */
#include "AppServiceClient.h"

#include "PeerCredentials.h"
#include "core/Completion.h"

#include "core/IOException.h"

namespace brivan::platform {

QCoro::Task<std::shared_ptr<AppServiceConnection>> ConnectToAppService(QString channel, QString token,
                                                                       std::chrono::milliseconds timeout,
                                                                       AppServiceLimits limits) {
    auto socket = std::make_unique<QLocalSocket>();
    auto connected = std::make_shared<Completion<bool>>();
    QObject::connect(socket.get(), &QLocalSocket::connected, [connected] { connected->Complete(true); });
    QObject::connect(socket.get(), &QLocalSocket::errorOccurred, [connected] { connected->Complete(false); });
    socket->connectToServer(channel);
    // A time-out yields no value and so counts as a failure, just as errorOccurred does.
    const bool reached = (co_await connected->Wait(timeout)).value_or(false);
    // Detaches both lambdas before the socket changes owner.
    socket->disconnect();
    if (!reached || socket->state() != QLocalSocket::ConnectedState) {
        throw IOException("The application-service channel cannot be reached: " +
                          socket->errorString().toStdString());
    }
    // Checked before the write, so the token is not sent to another user's process.
    if (!PeerIsThisUser(*socket)) {
        throw IOException("The application-service channel belongs to another user");
    }
    socket->write(EncodeFrame(EncodeHandshake(token)));
    co_return std::make_shared<AppServiceConnection>(std::move(socket), limits);
}

} // namespace brivan::platform
