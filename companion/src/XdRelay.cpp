/*
 * Passes one message to the design application's channel and turns the outcome into a value set, a
 * reply or an error. Three kinds of exception become answers, each with a warning in the log;
 * others reach whoever awaits the task.
 */
#include "XdRelay.h"

#include "core/IOException.h"
#include "core/Logging.h"
#include "core/TimeoutException.h"
#include "socket/SocketException.h"

namespace brivan::companion {

XdRelay::XdRelay(QString host, quint16 port, xd::FrameLimits limits)
    : m_channel(std::move(host), port, limits) {}

QCoro::Task<platform::ValueSet> XdRelay::Relay(QString message) {
    try {
        // The coroutine uses m_channel across this suspension, so the relay must outlive its
        // unfinished tasks.
        const QString reply = co_await m_channel.Exchange(std::move(message));
        co_return platform::ValueSet{{QStringLiteral("response"), reply}};
    } catch (const xd::SocketException &error) {
        SharedLogger()->warn("The design application does not answer: {}", error.what());
        co_return platform::ValueSet{{"error", "xd.closed"}};
    } catch (const IOException &error) {
        SharedLogger()->warn("The connection to the design application was lost: {}", error.what());
        co_return platform::ValueSet{{"error", "xd.connection-closed"}};
    } catch (const TimeoutException &error) {
        // Not the lost connection: the application would take that for a reason to ask again.
        SharedLogger()->warn("The design application did not answer in time: {}", error.what());
        // Unlike the two fixed codes above, this answer carries the exception's own text after its
        // opening words.
        co_return platform::ValueSet{
            {"error", QStringLiteral("Adobe XD CC did not answer in time: %1").arg(error.what())}};
    }
}

} // namespace brivan::companion
