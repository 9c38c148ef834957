/*
 * Starts the design application simulator as a child process and talks to it over TCP for tests.
 * SimProcess launches the program, reads the port from its first output line and can kill or
 * restart it. FrameClient connects to such a port and sends and receives frames, gathering
 * incoming bytes in one buffer that its reading methods share. Waiting goes through WaitUntil, and
 * most failures surface as exceptions that end the test.
 */
#include "SimHarness.h"

#include "TestWait.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QtEndian>

#include <stdexcept>

#include <signal.h>
#include <sys/prctl.h>

namespace brivan::test {

namespace {

// The programs are built into one folder; a test binary run by hand finds them beside itself.
QString SimBinary() {
    const QByteArray dir = qgetenv("BRIVAN_BIN_DIR");
    return (dir.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(dir)) +
           QStringLiteral("/design-app-sim");
}

} // namespace

// The environment, channel mode and child modifier are set before Start because QProcess applies
// them at launch. They stay on m_process, so Restart uses them again.
SimProcess::SimProcess(const QStringList &arguments) : m_arguments(arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), DataHome());
    m_process.setProcessEnvironment(environment);
    // Error output goes straight to the test's own, which keeps it out of the line that Start
    // parses.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies takes its stand-in with it: no orphan keeps the test's output open.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    Start(0);
}

// Kill waits for the child here, before the members are destroyed, so that the program is normally
// gone when m_root deletes its folders.
SimProcess::~SimProcess() {
    Kill();
}

void SimProcess::Start(quint16 port) {
    // A later --port of the caller's arguments wins over this one.
    m_process.start(SimBinary(), QStringList{QStringLiteral("--port"), QString::number(port),
                                             QStringLiteral("--output"), OutputFolder()} +
                                     m_arguments);
    QByteArray line;
    // The wait ends with a complete line or with the end of the program, so a refused command line
    // fails at once and not at the time limit. In that case ready is true but line is empty, which
    // is why both are checked below.
    const bool ready = WaitUntil([&] {
        if (m_process.canReadLine()) {
            line = m_process.readLine();
            return true;
        }
        return m_process.state() == QProcess::NotRunning;
    });
    if (!ready || !line.startsWith("listening ")) {
        throw std::runtime_error("design-app-sim did not start: " + line.toStdString());
    }
    // "listening " has 10 characters, so "listening 40123\n" gives 40123. The port is kept for
    // Restart.
    m_port = static_cast<quint16>(line.mid(10).trimmed().toUInt());
}

void SimProcess::Kill() {
    m_process.kill();
    // Waiting for the end lets the system release the port before Restart binds it again.
    m_process.waitForFinished(5000);
}

void SimProcess::Restart() {
    Kill();
    Start(m_port);
}

// Uses a process and data folder of its own, apart from any SimProcess object. Both output
// channels are merged, so usage texts and refusals arrive in the same bytes.
std::pair<int, QByteArray> SimProcess::RunToEnd(const QStringList &arguments) {
    QTemporaryDir data;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(SimBinary(), arguments);
    if (!WaitUntil([&] { return process.state() == QProcess::NotRunning; })) {
        process.kill();
        process.waitForFinished(5000);
        throw std::runtime_error("design-app-sim did not end");
    }
    return {process.exitCode(), process.readAll()};
}

FrameClient::FrameClient(quint16 port) : m_socket(std::make_unique<QTcpSocket>()) {
    m_socket->connectToHost(QHostAddress::LocalHost, port);
    if (!WaitUntil([&] { return m_socket->state() == QAbstractSocket::ConnectedState; })) {
        throw std::runtime_error("cannot connect to design-app-sim");
    }
}

void FrameClient::SendRaw(const QByteArray &bytes) {
    m_socket->write(bytes);
    m_socket->flush();
}

// The prefix counts the body alone: a body of 5 bytes is sent as seven zero bytes, a 5, and then
// the body.
void FrameClient::SendBody(const QByteArray &body) {
    QByteArray prefix(8, Qt::Uninitialized);
    qToBigEndian<qint64>(body.size(), prefix.data());
    SendRaw(prefix + body);
}

// Takes size bytes from the front of the buffer and leaves the rest for the next call: with 20
// bytes buffered and 8 asked for, 12 remain. A closed connection ends the wait early, and if the
// bytes are too few by then the call throws without dropping them.
QByteArray FrameClient::ReadBytes(qint64 size, std::chrono::milliseconds deadline) {
    const bool arrived = WaitUntil(
        [&] {
            m_buffer += m_socket->readAll();
            return m_buffer.size() >= size || m_socket->state() == QAbstractSocket::UnconnectedState;
        },
        deadline);
    m_buffer += m_socket->readAll();
    if (!arrived || m_buffer.size() < size) {
        throw std::runtime_error("expected " + std::to_string(size) + " bytes, got " +
                                 std::to_string(m_buffer.size()));
    }
    QByteArray bytes = m_buffer.left(size);
    m_buffer.remove(0, size);
    return bytes;
}

qint64 FrameClient::ReadPrefix(std::chrono::milliseconds deadline) {
    return qFromBigEndian<qint64>(ReadBytes(8, deadline).constData());
}

QByteArray FrameClient::ReadBody(std::chrono::milliseconds deadline) {
    const qint64 size = ReadPrefix(deadline);
    // Checked before the body is awaited, so a misread prefix fails at once with its value and
    // does not run into the deadline.
    if (size < 0 || size > 512ll * 1024 * 1024) {
        throw std::runtime_error("implausible frame length " + std::to_string(size));
    }
    return ReadBytes(size, deadline);
}

// Bytes left over from an earlier read count too. Nothing is consumed, so a later read still gets
// what was seen here.
bool FrameClient::AnythingWithin(std::chrono::milliseconds time) {
    WaitUntil(
        [&] {
            m_buffer += m_socket->readAll();
            return !m_buffer.isEmpty();
        },
        time);
    return !m_buffer.isEmpty();
}

std::optional<QByteArray> FrameClient::RestUntilClosed(std::chrono::milliseconds deadline) {
    const bool closed = WaitUntil(
        [&] {
            m_buffer += m_socket->readAll();
            return m_socket->state() == QAbstractSocket::UnconnectedState;
        },
        deadline);
    m_buffer += m_socket->readAll();
    // An open connection at the deadline gives nullopt and keeps the buffer, while a peer that
    // closed without sending gives an empty array. Callers have to tell the two apart.
    if (!closed) {
        return std::nullopt;
    }
    return std::exchange(m_buffer, {});
}

// The reply must equal {"success": true} exactly; an extra member makes this false. No reply at
// all throws from ReadBody.
bool FrameClient::Handshake(int apiVersion) {
    return Call(Json{{"clientId", "io.brivan.plugin"}, {"apiVersion", apiVersion}}) ==
           Json{{"success", true}};
}

} // namespace brivan::test
