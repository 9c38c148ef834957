#include "FullTrustProcessLauncher.h"

#include "CompanionSettings.h"
#include "core/Completion.h"

#include "core/IOException.h"

namespace brivan::platform {

FullTrustProcessLauncher::FullTrustProcessLauncher(AppServiceHost &host, QString program,
                                                   QStringList arguments)
    : m_host(host), m_program(std::move(program)), m_arguments(std::move(arguments)) {}

FullTrustProcessLauncher::~FullTrustProcessLauncher() {
    // The companion would end by itself once the channel closes; the launcher going away means
    // the application is going away, so it is not left behind.
    if (IsRunning()) {
        m_process->disconnect();
        m_process->kill();
        m_process->waitForFinished(1000);
    }
    // Its end is no longer reported, so the token it was given is revoked here.
    if (m_process) {
        m_host.RevokeToken();
    }
}

bool FullTrustProcessLauncher::IsRunning() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 FullTrustProcessLauncher::ProcessId() const {
    return IsRunning() ? m_process->processId() : 0;
}

QCoro::Task<> FullTrustProcessLauncher::LaunchFullTrustProcess() {
    if (IsRunning()) {
        co_return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ChannelVariable, m_host.ChannelName());
    environment.insert(TokenVariable, m_host.IssueToken());

    m_process = std::make_unique<QProcess>();
    QProcess *process = m_process.get();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    auto started = std::make_shared<Completion<bool>>();
    QObject::connect(process, &QProcess::started, [started] { started->Complete(true); });
    QObject::connect(process, &QProcess::errorOccurred, [started] { started->Complete(false); });
    AppServiceHost *host = &m_host;
    QObject::connect(process, &QProcess::finished, host, [host] { host->RevokeToken(); });
    process->start(m_program, m_arguments);

    if (!(co_await started->Wait()).value_or(false)) {
        m_host.RevokeToken();
        throw IOException("The companion cannot start: " + process->errorString().toStdString());
    }
}

} // namespace brivan::platform
