#include "RelayBridge.h"
#include "XdStandIn.h"

#include "appdata/PrivateFolder.h"
#include "appservice/AppServiceHost.h"
#include "appservice/CompanionSettings.h"
#include "core/IOException.h"
#include "protocol/XdExceptions.h"

#include "TestFiles.h"
#include "TestWait.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace brivan::companion {
namespace {

using namespace std::chrono_literals;
using brivan::test::ReadFile;
using brivan::test::WaitFor;
using brivan::test::WaitUntil;
using brivan::test::WriteFile;
using platform::AppServiceConnection;
using platform::AppServiceHost;
using platform::ValueSet;
using test::RelayBridge;
using test::XdStandIn;

// The result text ("done" when there is none) or "<exception type>: <message>".
template <typename T> std::string Outcome(QCoro::Task<T> task) {
    try {
        // A void task has no value to convert, so the two kinds need separate branches; if
        // constexpr keeps the toStdString() call from being compiled for void.
        if constexpr (std::is_void_v<T>) {
            WaitFor(std::move(task), 5s);
            return "done";
        } else {
            return WaitFor(std::move(task), 5s).toStdString();
        }
    } catch (const xd::ApplicationClosedException &) {
        // Handlers are tried from top to bottom, so std::exception has to stay last: placed
        // higher, it would take every type derived from it and the more specific texts would be
        // lost.
        return "ApplicationClosedException";
    } catch (const xd::ConnectionLostException &) {
        return "ConnectionLostException";
    } catch (const IOException &error) {
        return std::string("IOException: ") + error.what();
    } catch (const std::exception &error) {
        // Here the message stands alone, with no type in front. Tests that expect "Failed" or look
        // for "Refused ..." depend on this form.
        return error.what();
    }
}

// The application's side in this process (host and bridge), the design application's stand-in,
// and the real companion between them.
class CompanionRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resolves links in the path of the temporary directory itself. The companion refuses
        // paths that lead through a symbolic link, so on a system whose temporary directory is
        // reached by one, even the valid requests could fail.
        m_output = QFileInfo(m_outputDir.path()).canonicalFilePath();
        m_temp = platform::EnsurePrivateFolder(m_tempParent.filePath("temp"));
        // Connected before the companion starts, so its activation cannot be missed. The handler
        // runs again for a later companion, which is how the bridge moves on to the new connection
        // after Replace.
        QObject::connect(&m_host, &AppServiceHost::Activated,
                         [this](std::shared_ptr<AppServiceConnection> c) {
                             m_connection = c;
                             m_bridge.SetConnection(c);
                         });
        m_companion = Start(m_host.IssueToken());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null m_connection.
        ASSERT_TRUE(WaitUntil([&] { return m_connection != nullptr; }, 5s))
            << "the companion did not connect";
    }

    // Ends the companion of SetUp and starts another one in its place, with this in its
    // environment.
    void Replace(const QProcessEnvironment &environment) {
        // This copy keeps the old connection alive while the handler overwrites m_connection. A
        // new connection therefore cannot be allocated at the same address, and comparing the two
        // pointers below is reliable.
        auto first = m_connection;
        first->Close();
        // Closing the channel is what ends the old companion; waiting for its exit means two
        // companions never work on the same folders here.
        ASSERT_TRUE(m_companion->waitForFinished(5000));
        m_companion = Start(m_host.IssueToken(), environment);
        ASSERT_TRUE(WaitUntil([&] { return m_connection != first; }, 5s)) << "the companion did not connect";
    }

    void TearDown() override {
        // Covers every process a test started, not only m_companion. Each wait is bounded, so a
        // stuck child costs at most two seconds, and the folders are deleted only later, when the
        // fixture's members are destroyed.
        for (auto &process : m_processes) {
            process->kill();
            process->waitForFinished(2000);
        }
    }

    // Its output is kept apart for the test to read.
    QProcess *Start(const QString &token, const QProcessEnvironment &extra = {}, const QString &channel = {},
                    std::chrono::milliseconds idleTimeout = std::chrono::seconds(30)) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An empty channel name stands for the fixture's own host; only a test that plays the
        // application's end itself passes another.
        environment.insert(platform::ChannelVariable, channel.isEmpty() ? m_host.ChannelName() : channel);
        environment.insert(platform::TokenVariable, token);
        // Inserted last, so a variable in extra replaces an inherited one of the same name, and
        // would replace the channel or token as well.
        environment.insert(extra);
        process->setProcessEnvironment(environment);
        platform::CompanionSettings settings{"127.0.0.1", m_xd.Port(), m_output, m_temp};
        settings.idleTimeout = idleTimeout;
        // Read at each start, so a test has to set m_bound before calling Start. The companion
        // from SetUp runs without a bound, as m_bound is still 0 then.
        if (m_bound > 0) {
            // The modifier runs in the child before the program is executed, so the limit binds
            // the companion and not the test process, and it stays in force across exec. The bound
            // is captured by value, so the child does not read the fixture.
            process->setChildProcessModifier([bound = m_bound] {
                const rlimit limit{static_cast<rlim_t>(bound), static_cast<rlim_t>(bound)};
                ::setrlimit(RLIMIT_AS, &limit);
            });
        }
        // BRIVAN_BIN_DIR has to be set for the test run. When it is not, the path becomes
        // "/brivan-companion" and the check below reports that the start failed.
        process->start(qEnvironmentVariable("BRIVAN_BIN_DIR") + "/brivan-companion", settings.ToArguments());
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions that
        // return void.
        EXPECT_TRUE(process->waitForStarted(5000)) << process->errorString().toStdString();
        m_processes.push_back(std::move(process));
        // The pointer is borrowed: m_processes owns the object. It stays valid when the vector
        // grows, since only the unique_ptr moves and not the QProcess.
        return m_processes.back().get();
    }

    // Plain joining with no normalization, which the refusal test needs: Out("../a.png") must
    // reach the companion with its ".." intact.
    QString Out(const QString &name) const { return m_output + "/" + name; }
    QString Temp(const QString &name) const { return m_temp + "/" + name; }

    // Members are destroyed in reverse order, so the folders declared here outlive the processes
    // that use them.
    QTemporaryDir m_outputDir;
    // The application's temporary folder is a child of this one, so a sibling such as m_temp + "2"
    // is also removed when the test ends.
    QTemporaryDir m_tempParent;
    QString m_output;
    QString m_temp;
    XdStandIn m_xd;
    AppServiceHost m_host;
    RelayBridge m_bridge{SharedLogger(),
                         {"/opt/brivan", "/home/u/.local/share/brivan", "Brivan", "Brivan.App"}};
    std::shared_ptr<AppServiceConnection> m_connection;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QProcess *m_companion = nullptr;
    // The bound of a companion's address space, none when 0.
    qint64 m_bound = 0;
};

// Sent over m_connection directly, so that a key can be left out. A refusal is not a failed send:
// it arrives as an ordinary response whose message has an "error" value, while an accepted
// registration is answered with an empty message.
TEST_F(CompanionRoadTest, TheCompanionAnswersRegisterAndRefusesAnIncompleteOne) {
    const ValueSet registration{{"actor", "xdTransport"},        {"action", "register"},
                                {"source", "/opt/b/AppX/x.exe"}, {"target", "/home/u/x.exe"},
                                {"display-name", "Brivan"},      {"package-name", "Brivan.App"}};
    auto accepted = WaitFor(m_connection->SendMessage(registration), 5s);
    EXPECT_EQ(accepted.Status, platform::AppServiceResponseStatus::Success);
    EXPECT_TRUE(accepted.Message.isEmpty());

    ValueSet incomplete = registration;
    incomplete.remove("package-name");
    auto refused = WaitFor(m_connection->SendMessage(incomplete), 5s);
    EXPECT_EQ(refused.Message.value("error").toStdString(), "The request has no \"package-name\"");

    auto unknown = WaitFor(m_connection->SendMessage({{"actor", "shell"}, {"action", "run"}}), 5s);
    EXPECT_EQ(unknown.Message.value("error").toStdString(), "Unknown request \"shell\" \"run\"");
}

TEST_F(CompanionRoadTest, RelayedMessagesReachTheDesignApplicationAsFramesAndFaultsBecomeTheirExceptions) {
    struct Case {
        const char *name;
        std::function<void(XdStandIn &)> arrange;
        const char *expected;
    };
    const std::vector<Case> cases{
        {"answers", [](XdStandIn &xd) { xd.SetReply("{\"documents\":[\"d\u00e9\"]}"); },
         "{\"documents\":[\"d\u00e9\"]}"},
        {"drops the connection", [](XdStandIn &xd) { xd.SetMode(XdStandIn::Mode::Drop); },
         "ConnectionLostException"},
        {"answers again after a drop", [](XdStandIn &xd) { xd.SetMode(XdStandIn::Mode::Answer); },
         "{\"documents\":[\"d\u00e9\"]}"},
    };
    for (const Case &c : cases) {
        c.arrange(m_xd);
        EXPECT_EQ(Outcome(m_bridge.Relay(R"({"request":"list.open_documents"})")), c.expected) << c.name;
    }
    // Every request that reached the stand-in went out as the 33 characters behind their length.
    ASSERT_EQ(m_xd.Frames().size(), 3u);
    for (const QByteArray &frame : m_xd.Frames()) {
        EXPECT_EQ(frame, QByteArray::fromHex("0000000000000021") + R"({"request":"list.open_documents"})");
    }
}

TEST_F(CompanionRoadTest, ADesignApplicationThatIsNotRunningIsReportedClosed) {
    // Closes the listening socket as well as open connections, so a new connection to the port is
    // refused. That sets this case apart from a drop after a request, which is reported as
    // ConnectionLostException.
    m_xd.Close();
    EXPECT_EQ(Outcome(m_bridge.Relay(R"({"request":"list.open_documents"})")), "ApplicationClosedException");
    EXPECT_TRUE(m_xd.Frames().empty());
}

TEST_F(CompanionRoadTest, ACompanionKilledMidRequestFailsEveryPendingRequest) {
    m_xd.SetMode(XdStandIn::Mode::Hold);
    // QCoro tasks start running when they are called, so both requests are under way before either
    // result is awaited.
    auto relay = m_bridge.Relay(R"({"request":"list.open_documents"})");
    auto second = m_bridge.Relay(R"({"request":"get.document","document":"x"})");
    ASSERT_TRUE(WaitUntil([&] { return m_xd.Frames().size() == 1; }, 5s));
    m_companion->kill();
    EXPECT_EQ(Outcome(std::move(relay)), "Failed");
    EXPECT_EQ(Outcome(std::move(second)), "Failed");
    // A request made after the companion's death has to fail as well, and not wait for an answer
    // that cannot come.
    EXPECT_EQ(Outcome(m_bridge.Move(Temp("a"), Temp("b"))), "Failed");
}

TEST_F(CompanionRoadTest, AStrangersConnectionIsRefusedAndTheCompanionKeepsItsPlace) {
    QLocalSocket stranger;
    stranger.connectToServer(m_host.ChannelName());
    ASSERT_TRUE(stranger.waitForConnected(2000));
    // The frame and the handshake are well formed and only the token is wrong, so it is the token
    // that gets this connection refused.
    stranger.write(platform::EncodeFrame(platform::EncodeHandshake("guessed")));
    EXPECT_TRUE(WaitUntil([&] { return stranger.state() == QLocalSocket::UnconnectedState; }, 5s));

    // A second companion started with a wrong token is refused, and ends saying so.
    QProcess *impostor = Start("0000");
    // A refused companion has to end by itself with exit code 1; a crash would show up as a
    // different exitStatus.
    ASSERT_TRUE(WaitUntil([&] { return impostor->state() == QProcess::NotRunning; }, 5s));
    EXPECT_EQ(impostor->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(impostor->exitCode(), 1);
    EXPECT_TRUE(impostor->readAllStandardError().contains("did not accept this companion"));

    EXPECT_EQ(m_host.Connection(), m_connection);
    EXPECT_EQ(Outcome(m_bridge.Relay("{}")), R"({"documents":[]})");
}

TEST_F(CompanionRoadTest, TheCompanionEndsWhenTheChannelClosesAfterItServed) {
    EXPECT_EQ(Outcome(m_bridge.Relay("{}")), R"({"documents":[]})");
    // Closing between messages is the normal end, with exit code 0. A channel that breaks inside a
    // frame or sends bad data ends the companion with 1, as the next test shows.
    m_connection->Close();
    ASSERT_TRUE(WaitUntil([&] { return m_companion->state() == QProcess::NotRunning; }, 5s));
    EXPECT_EQ(m_companion->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_companion->exitCode(), 0);
}

// The application's end of the channel breaks the format, or stops inside a frame: the companion
// closes the connection and ends with an error that says why.
TEST_F(CompanionRoadTest, ACompanionWhoseChannelBreaksEndsWithAnError) {
    struct Case {
        const char *name;
        QByteArray sent;
        const char *said;
    };
    // A valid request, of which the second case sends only the first half, so the fault is the
    // missing rest and not the content.
    const QByteArray request = platform::EncodeFrame(platform::EncodeRequest(1, {{"actor", "fs"}}));
    const std::vector<Case> cases{
        {"a frame that is not JSON", platform::EncodeFrame("not JSON"), "a frame is not a JSON object"},
        {"a frame left unfinished", request.left(request.size() / 2), "part of a frame"},
    };
    for (const Case &c : cases) {
        // A bare local server takes the place of the host, which lets the test write any bytes it
        // likes. It never looks at the token, so any text will do. The folder is declared first so
        // that it outlives the server's socket inside it.
        QTemporaryDir folder;
        QLocalServer application;
        ASSERT_TRUE(application.listen(folder.filePath("channel"))) << c.name;
        // In the unfinished case the test keeps the socket open and sends nothing more, so only
        // the passing of time can tell the companion that the rest is not coming. With the default
        // of 30 s it would outlast the 5 s wait below; 300 ms fits well inside it.
        QProcess *companion = Start("token", {}, application.fullServerName(), 300ms);
        ASSERT_TRUE(WaitUntil([&] { return application.hasPendingConnections(); }, 5s)) << c.name;
        QLocalSocket *socket = application.nextPendingConnection();
        socket->write(c.sent);
        ASSERT_TRUE(WaitUntil([&] { return companion->state() == QProcess::NotRunning; }, 5s)) << c.name;
        EXPECT_EQ(companion->exitCode(), 1) << c.name;
        // Reading takes the text out of the process's buffer, so it is read once and kept for both
        // checks.
        const QByteArray said = companion->readAllStandardError();
        EXPECT_TRUE(said.contains("The connection to the application broke"))
            << c.name << ": " << said.data();
        EXPECT_TRUE(said.contains(c.said)) << c.name << ": " << said.data();
    }
}

TEST_F(CompanionRoadTest, FileOperationsWorkInsideTheirFolders) {
    WriteFile(Out("a.png"), "A");
    WriteFile(Out("b.png"), "B");
    const QString renditions = Temp("xd/g/renditions");
    // Makes the folders for the moves but not renditions: CopyAll creates its missing target
    // folder, while Move needs the folder of its target to exist.
    ASSERT_TRUE(QDir().mkpath(Temp("xd/g/work/android")));

    EXPECT_EQ(Outcome(m_bridge.CopyAll({Out("a.png"), Out("b.png")}, renditions)), "done");
    EXPECT_EQ(ReadFile(renditions + "/a.png"), "A");
    EXPECT_EQ(ReadFile(renditions + "/b.png"), "B");
    EXPECT_EQ(ReadFile(Out("a.png")), "A") << "a copy leaves its source";

    // Move takes the full path of the new file, whereas CopyAll and MoveAll take a folder and keep
    // each file's name.
    EXPECT_EQ(Outcome(m_bridge.Move(renditions + "/a.png", Temp("xd/g/work/android/a.png"))), "done");
    EXPECT_EQ(ReadFile(Temp("xd/g/work/android/a.png")), "A");
    EXPECT_FALSE(QFile::exists(renditions + "/a.png"));

    EXPECT_EQ(Outcome(m_bridge.MoveAll({renditions + "/b.png"}, Temp("xd/g/work"))), "done");
    EXPECT_EQ(ReadFile(Temp("xd/g/work/b.png")), "B");
    EXPECT_FALSE(QFile::exists(renditions + "/b.png"));
}

// Each request names a path the companion must not use; the answer names that path and no file
// changes.
TEST_F(CompanionRoadTest, FileOperationsOutsideTheirFoldersOrThroughLinksAreRefused) {
    WriteFile(Out("a.png"), "A");
    WriteFile(Temp("t.png"), "T");
    WriteFile(Temp("exists.png"), "E");
    ASSERT_TRUE(QDir().mkpath(Temp("full")));
    WriteFile(Temp("full/a.png"), "old");
    QTemporaryDir elsewhere;
    WriteFile(elsewhere.filePath("secret"), "S");
    ASSERT_TRUE(QFile::link(elsewhere.filePath("secret"), Out("link.png")));
    // A hard link is a regular file inside the output folder, and resolving its path does not
    // reveal the other name; its link count does. Making one needs both temporary directories on
    // the same file system.
    ASSERT_EQ(::link(QFile::encodeName(elsewhere.filePath("secret")).constData(),
                     QFile::encodeName(Out("hard.png")).constData()),
              0);
    ASSERT_TRUE(QFile::link(elsewhere.path(), Out("linked")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), Temp("linked")));
    ASSERT_TRUE(QDir().mkpath(Out("folder.png")));
    // This name starts with the whole text of m_temp, so a plain prefix comparison would take
    // ".../temp2/r" for a path inside ".../temp". The folder exists so that a request let through
    // by mistake could leave a trace, which the last check looks for.
    ASSERT_TRUE(QDir().mkpath(m_temp + "2"));
    const QString target = Temp("r");

    // The request is a function because a QCoro task starts as soon as it is made: stored tasks
    // would all run while the table is being built, and not one by one in the loop. The path in
    // named is the one the answer must quote, which can differ from the one sent: copying a.png
    // into "full" is refused for "full/a.png".
    struct Case {
        const char *name;
        std::function<QCoro::Task<>()> request;
        QString named;
        const char *reason;
    };
    auto &b = m_bridge;
    const std::vector<Case> cases{
        {"relative source", [&] { return b.CopyAll({"out/a.png"}, target); }, "out/a.png",
         "not an absolute path"},
        {"source with ..", [&] { return b.CopyAll({Out("../a.png")}, target); }, Out("../a.png"),
         "not a plain path"},
        {"source is a link", [&] { return b.CopyAll({Out("link.png")}, target); }, Out("link.png"),
         "symbolic link"},
        {"source with a second name elsewhere", [&] { return b.CopyAll({Out("hard.png")}, target); },
         Out("hard.png"), "more than one name"},
        {"source through a linked folder", [&] { return b.CopyAll({Out("linked/secret")}, target); },
         Out("linked/secret"), "symbolic link"},
        {"copy source outside the output folder", [&] { return b.CopyAll({Temp("t.png")}, target); },
         Temp("t.png"), "outside the design application's output folder"},
        {"copy source is a folder", [&] { return b.CopyAll({Out("folder.png")}, target); }, Out("folder.png"),
         "not a regular file"},
        {"copy source missing", [&] { return b.CopyAll({Out("none.png")}, target); }, Out("none.png"),
         "no such file"},
        {"copy target outside the temporary folder",
         [&] { return b.CopyAll({Out("a.png")}, elsewhere.path()); }, elsewhere.path(),
         "outside the application's temporary folder"},
        {"copy target through a link", [&] { return b.CopyAll({Out("a.png")}, Temp("linked/r")); },
         Temp("linked/r"), "symbolic link"},
        {"copy target not plain", [&] { return b.CopyAll({Out("a.png")}, m_temp + "/sub/../"); },
         m_temp + "/sub/../", "not a plain path"},
        {"copy onto an existing file", [&] { return b.CopyAll({Out("a.png")}, Temp("full")); },
         Temp("full/a.png"), "exists already"},
        {"copy source in a folder that only starts like the output folder",
         [&] { return b.CopyAll({m_output + "2/a.png"}, target); }, m_output + "2/a.png",
         "outside the design application's output folder"},
        {"copy target in a folder that only starts like the temporary folder",
         [&] { return b.CopyAll({Out("a.png")}, m_temp + "2/r"); }, m_temp + "2/r",
         "outside the application's temporary folder"},
        {"copy target is the temporary folder itself", [&] { return b.CopyAll({Out("a.png")}, m_temp); },
         m_temp, "outside the application's temporary folder"},
        {"two sources of one name",
         [&] {
             // Both sources would end up as "a.png" in the target folder, the second on top of the
             // first, so the list is refused as a whole.
             return b.CopyAll({Out("a.png"), Out("a.png")}, target);
         },
         Out("a.png"), "same name"},
        {"move source outside the temporary folder", [&] { return b.Move(Out("a.png"), Temp("a.png")); },
         Out("a.png"), "outside the application's temporary folder"},
        {"move target outside the temporary folder",
         [&] { return b.Move(Temp("t.png"), elsewhere.filePath("t.png")); }, elsewhere.filePath("t.png"),
         "outside the application's temporary folder"},
        {"move onto an existing file", [&] { return b.Move(Temp("t.png"), Temp("exists.png")); },
         Temp("exists.png"), "exists already"},
        {"move into a missing folder", [&] { return b.Move(Temp("t.png"), Temp("none/t.png")); },
         Temp("none/t.png"), "its folder does not exist"},
        {"move target is the temporary folder itself", [&] { return b.Move(Temp("t.png"), m_temp); }, m_temp,
         "outside the application's temporary folder"},
        {"move-all source outside the temporary folder", [&] { return b.MoveAll({Out("a.png")}, target); },
         Out("a.png"), "outside the application's temporary folder"},
    };
    for (const Case &c : cases) {
        const std::string outcome = Outcome(c.request());
        // The closing quote is part of the search, so an answer that names a longer path, such as
        // a file below the expected folder, does not match.
        EXPECT_NE(outcome.find("Refused \"" + c.named.toStdString() + "\""), std::string::npos)
            << c.name << ": " << outcome;
        EXPECT_NE(outcome.find(c.reason), std::string::npos) << c.name << ": " << outcome;
    }
    // A path with a NUL: its end is cut off where the system reads it, so it would name another
    // file than the one checked.
    const std::string cut = Outcome(b.Move(Temp("t.png"), Temp("n.png") + QChar(0) + "x"));
    // Outcome builds its text from what(), which ends at the first NUL. The "x" can be found only
    // because the message writes the NUL as a backslash and a zero.
    EXPECT_NE(cut.find("Refused \"" + Temp("n.png").toStdString() + "\\0x\": not a plain path"),
              std::string::npos)
        << cut;
    EXPECT_FALSE(QFile::exists(Temp("n.png")));
    EXPECT_EQ(ReadFile(Temp("t.png")), "T");
    EXPECT_EQ(ReadFile(Temp("exists.png")), "E");
    EXPECT_EQ(ReadFile(Temp("full/a.png")), "old");
    EXPECT_EQ(ReadFile(elsewhere.filePath("secret")), "S");
    // Several requests aimed at this folder, directly or through the links to it; "secret" as its
    // only entry shows that none of them put a file there.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"secret"});
    EXPECT_FALSE(QFile::exists(target)) << "a refused request made its target folder";
    EXPECT_FALSE(QFile::exists(m_temp + "2/r"));
}

// Some file systems report a failed write only when the file is closed; the companion is made to
// meet that on one file, whose copy must then fail and leave nothing behind.
TEST_F(CompanionRoadTest, ACopyWhoseFileFailsToCloseFails) {
    QProcessEnvironment environment;
    environment.insert("LD_PRELOAD", qEnvironmentVariable("BRIVAN_BIN_DIR") + "/libbrivan_failing_close.so");
    // The slash makes the suffix match a whole file name, so "unbroken.png" would not be hit. Only
    // files open for writing are affected: the source of the same name is read and closed
    // normally, and the failure falls on the copy.
    environment.insert("BRIVAN_FAIL_CLOSE_SUFFIX", "/broken.png");
    // A sanitized companion would refuse to run with a library loaded before its runtime.
    environment.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    // A preloaded library and the environment are taken up when a process starts, so the running
    // companion cannot be changed and a new one is needed.
    Replace(environment);
    WriteFile(Out("fine.png"), "F");
    WriteFile(Out("broken.png"), "B");

    // A copy that does not match the suffix goes first, to show that the companion works normally
    // with the library loaded. It also creates "r", which the failing copy then shares.
    EXPECT_EQ(Outcome(m_bridge.CopyAll({Out("fine.png")}, Temp("r"))), "done");
    const std::string outcome = Outcome(m_bridge.CopyAll({Out("broken.png")}, Temp("r")));
    EXPECT_EQ(outcome,
              "Cannot finish writing \"" + Temp("r/broken.png").toStdString() + "\": Input/output error");
    // The bytes were written and the file really was closed, so a complete-looking copy exists
    // until the companion removes it. The earlier copy beside it must stay.
    EXPECT_FALSE(QFile::exists(Temp("r/broken.png")));
    EXPECT_EQ(ReadFile(Temp("r/fine.png")), "F");
}

// A list of sources that is nothing but brackets, tens of megabytes of them: reading it must cost
// about what the text costs, not dozens of times more. The companion runs with its address space
// bounded to a little more than that.
TEST_F(CompanionRoadTest, ANestedSourceListIsRefusedWithinBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space bound";
#else
    auto first = m_connection;
    first->Close();
    ASSERT_TRUE(m_companion->waitForFinished(5000));
    // The bound is 1,610,612,736 bytes and the source below has 40 << 20 = 41,943,040 brackets,
    // which leaves about 38 bytes of address space per bracket for the whole process. A parser
    // that kept a 40-byte node for each would need 1,677,721,600 bytes and run out.
    m_bound = 1536LL * 1024 * 1024;
    m_companion = Start(m_host.IssueToken());
    ASSERT_TRUE(WaitUntil([&] { return m_connection != first; }, 5s));

    const ValueSet request{
        {"actor", "fs"}, {"action", "copy-all"}, {"source", QString(40 << 20, '[')}, {"target", Temp("r")}};
    // Sent raw, since the bridge's CopyAll takes a list of paths and not a ready-made text. The
    // longer wait allows for a message of this size.
    auto response = WaitFor(m_connection->SendMessage(request), 60s);
    // The answer also shows that the companion survived: one that ran out of memory and died could
    // not name the reason.
    EXPECT_EQ(response.Message.value("error").toStdString(), "The \"source\" is not a JSON array of paths");
#endif
}

TEST_F(CompanionRoadTest, MalformedFileRequestsAreAnsweredWithAnError) {
    // The copy-all and move-all requests carry their sources as a JSON array inside a string,
    // while move takes one bare path, so "/a" is malformed for the first case but well formed for
    // the third. The paths lie outside the permitted folders, yet the errors speak of the
    // request's form, so the form is checked before the paths.
    const struct {
        const char *name;
        ValueSet request;
        const char *error;
    } cases[] = {
        {"source not a JSON array",
         {{"actor", "fs"}, {"action", "copy-all"}, {"source", "/a"}, {"target", "/b"}},
         "The \"source\" is not a JSON array of paths"},
        {"array of numbers",
         {{"actor", "fs"}, {"action", "move-all"}, {"source", "[1]"}, {"target", "/b"}},
         "The \"source\" is not a JSON array of paths"},
        {"no target",
         {{"actor", "fs"}, {"action", "move"}, {"source", "/a"}},
         "The request has no \"target\""},
        {"unknown operation",
         {{"actor", "fs"}, {"action", "delete"}, {"source", "/a"}, {"target", "/b"}},
         "Unknown file operation \"delete\""},
    };
    for (const auto &c : cases) {
        auto response = WaitFor(m_connection->SendMessage(c.request), 5s);
        EXPECT_EQ(response.Message.value("error").toStdString(), c.error) << c.name;
    }
}

} // namespace
} // namespace brivan::companion
