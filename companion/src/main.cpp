/*
 * Starts the companion process: main reads the channel and token from the environment and the
 * settings from the arguments, builds the service, then runs the event loop in which Serve
 * connects and answers requests. The exit code is 2 when the start-up input is unusable, 1 when
 * connecting fails or the connection ends badly, and 0 when it closes cleanly after at least one
 * request.
 */
#include "CompanionService.h"

#include "appservice/AppServiceClient.h"
#include "appservice/CompanionSettings.h"
#include "core/Logging.h"

#include <QCoreApplication>
#include <QTimer>

#include <spdlog/sinks/stdout_sinks.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace brivan;

constexpr std::chrono::milliseconds ConnectTimeout{10000};

// The companion lives exactly as long as its connection to the application. A connection that
// ends before the application asked for anything was refused (a wrong or replayed token, another
// companion in place), and one that broke was not what the application speaks: both end the
// companion with an error.
QCoro::Task<> Serve(companion::CompanionService &service, QString channel, QString token,
                    platform::AppServiceLimits limits,
                    std::shared_ptr<platform::AppServiceConnection> &connection) {
    try {
        // Stored in main's variable, so the connection stays alive after this coroutine has
        // returned.
        connection = co_await platform::ConnectToAppService(channel, token, ConnectTimeout, limits);
    } catch (const std::exception &error) {
        SharedLogger()->error("{}", error.what());
        QCoreApplication::exit(1);
        co_return;
    }
    // Shared by both handlers below, which run after the coroutine's own locals are gone.
    auto served = std::make_shared<bool>(false);
    // The flag is set before the request is handled, so a request that fails still counts as
    // asked.
    connection->SetRequestHandler([&service, served](platform::ValueSet request) {
        *served = true;
        return service.Handle(std::move(request));
    });
    // A plain pointer, because a shared one held by the connection's own handler would keep the
    // connection alive for ever.
    platform::AppServiceConnection *closed = connection.get();
    QObject::connect(closed, &platform::AppServiceConnection::ServiceClosed, [closed, served] {
        // Looked at first: a connection that broke after serving requests still ends with 1, not
        // 0.
        if (!closed->Failure().empty()) {
            SharedLogger()->error("The connection to the application broke: {}", closed->Failure());
            QCoreApplication::exit(1);
        } else if (!*served) {
            SharedLogger()->error("The application closed the connection before its first request: it did "
                                  "not accept this companion");
            QCoreApplication::exit(1);
        } else {
            QCoreApplication::exit(0);
        }
    });
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    auto logger = std::make_shared<spdlog::logger>("brivan-companion",
                                                   std::make_shared<spdlog::sinks::stderr_sink_st>());
    logger->set_level(spdlog::level::warn);
    SetSharedLogger(logger);

    const QString channel = qEnvironmentVariable(platform::ChannelVariable);
    const QString token = qEnvironmentVariable(platform::TokenVariable);
    // Without either value there is nothing to connect to, so this returns before the arguments
    // are read.
    if (channel.isEmpty() || token.isEmpty()) {
        std::fprintf(stderr, "brivan-companion is started by the Brivan application only\n");
        return 2;
    }
    std::shared_ptr<platform::AppServiceConnection> connection;
    // Declared before the service that is given a reference to it, so that the service is
    // destroyed first.
    std::unique_ptr<companion::XdRelay> relay;
    std::unique_ptr<companion::CompanionService> service;
    platform::AppServiceLimits limits;
    // Everything that can reject the settings runs here, before any connection is attempted;
    // PathGuard, for one, throws when a folder does not exist.
    try {
        const auto settings = platform::CompanionSettings::FromArguments(app.arguments());
        relay = std::make_unique<companion::XdRelay>(
            settings.xdHost, settings.xdPort,
            xd::FrameLimits{.idleTimeout = settings.idleTimeout, .replyTimeout = settings.replyTimeout});
        limits.idleTimeout = settings.idleTimeout;
        service = std::make_unique<companion::CompanionService>(
            *relay,
            companion::FileOperations(companion::PathGuard(settings.xdOutputFolder, settings.temporaryRoot)));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "brivan-companion: %s\n", error.what());
        return 2;
    }
    // Runs Serve once the event loop has started, because QCoreApplication::exit has no effect
    // before exec. The captured references stay valid, as main remains inside exec meanwhile.
    QTimer::singleShot(0, [&] { Serve(*service, channel, token, limits, connection); });
    return app.exec();
}
