#pragma once

#include "TestWait.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <stdexcept>
#include <string>

#include <signal.h>
#include <sys/prctl.h>

namespace brivan::test {

// Starts a peer program for a test and waits for its first line, "listening" and its ports; gives
// the words after "listening". A test that dies takes the peer with it, so no orphan keeps the
// test's output open. Fails with std::runtime_error, naming what the peer printed, when it ends or
// prints anything else first.
inline QList<QByteArray> StartListening(QProcess &process, const QString &program,
                                        const QStringList &arguments, const std::string &name) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(program, arguments);
    QByteArray line;
    const bool ready = WaitUntil([&] {
        if (process.canReadLine()) {
            line = process.readLine();
            return true;
        }
        return process.state() == QProcess::NotRunning;
    });
    QList<QByteArray> words = line.trimmed().split(' ');
    if (!ready || words.size() < 2 || words.takeFirst() != "listening") {
        throw std::runtime_error(name + " did not start: " + line.toStdString());
    }
    return words;
}

} // namespace brivan::test
