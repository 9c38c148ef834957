/*
 * Turns calls from the connectors and the file operations into ValueSet requests for the
 * companion, and its answers back into text or exceptions. Send, Register and the file operations
 * all end in SendRequest, which waits for a connection, sends over the current one and checks the
 * delivery status. Its callers then look into the answer for an "error" or "response" entry.
 * SetConnection lets the waiting requests go on and starts Register.
 */
#include "ServiceBridgeTransport.h"

#include "protocol/XdExceptions.h"

#include "core/Spawn.h"
#include "core/TimeoutException.h"

#include <QDir>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace brivan::xd {

namespace {

using platform::ValueSet;

const QString ExecutableName = QStringLiteral("Brivan.Uwp.Run.exe");

// Quotes an answer of unexpected shape whole in Send's exception message.
std::string ToJson(const ValueSet &values) {
    nlohmann::json object = nlohmann::json::object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        object[it.key().toStdString()] = it.value().toStdString();
    }
    return object.dump();
}

// An entry of a request carries one text, so a list of paths travels as a JSON array inside it:
// the paths a and b become ["a","b"], and an empty list becomes [].
QString ToJsonArray(const QStringList &paths) {
    nlohmann::json array = nlohmann::json::array();
    for (const QString &path : paths) {
        array.push_back(path.toStdString());
    }
    return QString::fromStdString(array.dump());
}

// For "copy-all" and "move-all" the source is the JSON array from ToJsonArray and the target a
// folder; for "move" both are single paths. The actor "fs" sets these requests apart from those of
// CreateRequest.
ValueSet FileRequest(const QString &action, const QString &source, const QString &target) {
    return {{"actor", "fs"}, {"action", action}, {"source", source}, {"target", target}};
}

} // namespace

ServiceBridgeTransport::ServiceBridgeTransport(Logger logger, CompanionRegistration registration,
                                               std::chrono::milliseconds connectionWait)
    : m_logger(ForContext(logger, "ServiceBridgeTransport")), m_registration(std::move(registration)),
      m_connectionWait(connectionWait) {
    m_logger->debug("Create a new instance");
}

void ServiceBridgeTransport::SetConnection(std::shared_ptr<platform::IAppServiceConnection> connection) {
    m_logger->debug("Set AppServiceConnection");
    // Stored before the completion is signalled, because a request that gets past its wait reads
    // m_connection next.
    m_connection = std::move(connection);
    m_connectionReceived.Complete(true);
    // Every hand-over is a companion that has not heard of this application yet.
    Spawn(Register(), Observe::Unobserved, "Register");
}

bool ServiceBridgeTransport::IsConnected() const {
    return m_connectionReceived.IsCompleted();
}

ValueSet ServiceBridgeTransport::CreateRequest(const QString &action) {
    return {{"actor", "xdTransport"}, {"action", action}};
}

QCoro::Task<ValueSet> ServiceBridgeTransport::SendRequest(ValueSet request) {
    const std::optional<bool> received = co_await m_connectionReceived.Wait(m_connectionWait);
    // An empty optional means that no connection came within m_connectionWait; the request is then
    // not sent at all.
    if (!received) {
        throw std::runtime_error(
            "Failed to build connection to Adobe XD CC. Please try to restart Brivan application.");
    }
    // Held for the whole request: a newer connection may take its place meanwhile.
    std::shared_ptr<platform::IAppServiceConnection> connection = m_connection;
    platform::AppServiceResponse response = co_await connection->SendMessage(std::move(request));
    // A time-out keeps its own exception type so that callers can tell it from the other delivery
    // failures, which share one general error.
    if (response.Status == platform::AppServiceResponseStatus::TimedOut) {
        throw TimeoutException("No answer in time from the connection to Adobe XD CC. Please try to restart "
                               "Brivan application.");
    }
    if (response.Status != platform::AppServiceResponseStatus::Success) {
        throw std::runtime_error("Failed");
    }
    // Success speaks for the delivery only. An error that the companion reports stands inside the
    // message, and each caller has to look for it.
    co_return response.Message;
}

QCoro::Task<QString> ServiceBridgeTransport::Send(QString message) {
    ValueSet request = CreateRequest("request");
    request.insert("message", message);
    const ValueSet response = co_await SendRequest(std::move(request));
    // A "response" entry wins: if it is present, an "error" entry beside it is not looked at.
    if (auto found = response.find("response"); found != response.end()) {
        co_return *found;
    }
    if (auto found = response.find("error"); found != response.end()) {
        // Two error codes get exception types of their own, so callers can react to them; other
        // error texts become the message of a plain runtime_error.
        if (*found == QLatin1String("xd.closed")) {
            throw ApplicationClosedException();
        }
        if (*found == QLatin1String("xd.connection-closed")) {
            throw ConnectionLostException();
        }
        throw std::runtime_error(found->toStdString());
    }
    if (response.isEmpty()) {
        throw std::runtime_error("Received unexpected empty response");
    }
    throw std::runtime_error("Received unexpected response: " + ToJson(response));
}

QCoro::Task<> ServiceBridgeTransport::Register() {
    m_logger->debug("Call Register");
    ValueSet request = CreateRequest("register");
    // An installed location of C:/App gives the source C:/App/AppX/Brivan.Uwp.Run.exe; the target
    // is the same file name directly in the local folder.
    request.insert("source",
                   QDir(QDir(m_registration.installedLocation).filePath("AppX")).filePath(ExecutableName));
    request.insert("target", QDir(m_registration.localFolder).filePath(ExecutableName));
    request.insert("display-name", m_registration.displayName);
    request.insert("package-name", m_registration.packageName);
    const ValueSet response = co_await SendRequest(std::move(request));
    if (auto found = response.find("error"); found != response.end()) {
        m_logger->debug("Register failed with {}", *found);
        throw std::runtime_error(found->toStdString());
    }
}

// An answer without an "error" entry counts as success, whatever else it holds, even when it is
// empty.
QCoro::Task<> ServiceBridgeTransport::SendFileRequest(ValueSet request) {
    const ValueSet response = co_await SendRequest(std::move(request));
    if (auto found = response.find("error"); found != response.end()) {
        throw std::runtime_error(found->toStdString());
    }
}

QCoro::Task<> ServiceBridgeTransport::CopyAll(QStringList sources, QString targetFolder) {
    co_await SendFileRequest(FileRequest("copy-all", ToJsonArray(sources), targetFolder));
}

QCoro::Task<> ServiceBridgeTransport::MoveAll(QStringList sources, QString targetFolder) {
    co_await SendFileRequest(FileRequest("move-all", ToJsonArray(sources), targetFolder));
}

QCoro::Task<> ServiceBridgeTransport::Move(QString source, QString target) {
    co_await SendFileRequest(FileRequest("move", source, target));
}

} // namespace brivan::xd
