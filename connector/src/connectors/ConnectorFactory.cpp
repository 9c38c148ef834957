#include "connectors/ConnectorFactory.h"

#include "connectors/v2/Connector.h"
#include "protocol/XdExceptions.h"

#include <stdexcept>
#include <utility>

namespace brivan::xd {

ConnectorFactory::ConnectorFactory(std::shared_ptr<ITransport> transport)
    : m_transport(std::move(transport)) {
    if (!m_transport) {
        throw std::invalid_argument("A connector factory needs a transport");
    }
}

QCoro::Task<std::shared_ptr<IConnector>> ConnectorFactory::Create() {
    if (const auto running = m_creation; running && !running->IsCompleted()) {
        const std::optional<std::exception_ptr> error = co_await running->Wait();
        if (error && *error) {
            std::rethrow_exception(*error);
        }
        // A copy: QCoro 0.8 moves from a non-const lvalue named in co_return, which would empty the
        // cache.
        co_return std::as_const(m_connector);
    }
    if (m_connected) {
        co_return std::as_const(m_connector);
    }
    // Held here as well: the factory may be gone by the time the creation completes.
    const auto creation = std::make_shared<Completion<std::exception_ptr>>();
    m_creation = creation;
    std::exception_ptr error;
    try {
        co_await Connect();
    } catch (...) {
        error = std::current_exception();
    }
    auto connector = m_connector;
    creation->Complete(error);
    if (error) {
        std::rethrow_exception(error);
    }
    m_connected = true;
    co_return connector;
}

QCoro::Task<> ConnectorFactory::Connect() {
    m_connector = std::make_shared<v2::Connector>(m_transport);
    try {
        co_await m_connector->Connect();
        co_return;
    } catch (const ApiTooNewException &) {
    }
    m_connector = std::make_shared<Connector>(m_transport);
    co_await m_connector->Connect();
}

} // namespace brivan::xd
