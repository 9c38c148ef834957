#pragma once

#include "AppServiceHost.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QStringList>

#include <memory>

namespace brivan::platform {

// Starts the package's full-trust process (the companion) and gives it the host's channel and a
// fresh token in its environment. While the process it started still runs, a launch does nothing;
// when that process ends, or the launcher goes, its token is revoked.
class FullTrustProcessLauncher {
public:
    FullTrustProcessLauncher(AppServiceHost &host, QString program, QStringList arguments);
    ~FullTrustProcessLauncher();

    // Completes once the process has started; throws brivan::IOException when it cannot start.
    QCoro::Task<> LaunchFullTrustProcess();

    bool IsRunning() const;
    // The running process's id, 0 when none runs.
    qint64 ProcessId() const;

private:
    AppServiceHost &m_host;
    QString m_program;
    QStringList m_arguments;
    std::unique_ptr<QProcess> m_process;
};

} // namespace brivan::platform
