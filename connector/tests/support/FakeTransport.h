#pragma once

#include "core/Completion.h"
#include "transport/BaseTransport.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <exception>
#include <memory>
#include <stdexcept>
#include <variant>

namespace brivan::xd::test {

// A transport that answers from a script and records the exact JSON text of every request.
// Hold() keeps every later send waiting until Release(), to make calls overlap.
class FakeTransport : public BaseTransport {
public:
    // Overriding the text send hides the typed one; bring it back for callers holding the fake.
    using BaseTransport::Send;

    // Queues the reply text for the next request.
    void Reply(QString text) { m_replies.emplace_back(std::move(text)); }
    // Queues a failure of the transport itself for the next request.
    template <typename Exception> void Fail(Exception error) {
        m_replies.emplace_back(std::make_exception_ptr(std::move(error)));
    }

    void Hold() { m_gate = std::make_shared<Completion<bool>>(); }
    void Release() {
        if (auto gate = m_gate) {
            gate->Complete(true);
        }
    }

    const QStringList &Sent() const { return m_sent; }

    bool IsConnected() const override { return true; }

protected:
    QCoro::Task<QString> Send(QString message) override {
        m_sent.push_back(message);
        if (auto gate = m_gate; gate && !gate->IsCompleted()) {
            co_await gate->Wait();
        }
        if (m_replies.empty()) {
            throw std::logic_error("no reply scripted for " + message.toStdString());
        }
        auto reply = std::move(m_replies.front());
        m_replies.pop_front();
        if (auto *error = std::get_if<std::exception_ptr>(&reply)) {
            std::rethrow_exception(*error);
        }
        co_return std::get<QString>(reply);
    }

private:
    std::deque<std::variant<QString, std::exception_ptr>> m_replies;
    QStringList m_sent;
    std::shared_ptr<Completion<bool>> m_gate;
};

} // namespace brivan::xd::test
