/*
 * Starts a real /bin/sh child through FullTrustProcessLauncher and follows its token from launch
 * to the child's end, then checks the command line of CompanionSettings on its own. The child
 * leaves its data in files that the tests poll, and the token read from them is tried against the
 * same AppServiceHost that the launcher was given. Whether a token still counts shows in the
 * host's Activated signal and in whether the client's connection stays open. The settings test
 * needs no process: it writes arguments, reads them back and looks for the option named in each
 * error.
 */
#include "appservice/FullTrustProcessLauncher.h"
#include "appservice/AppServiceClient.h"
#include "appservice/AppServiceHost.h"
#include "appservice/CompanionSettings.h"
#include "core/IOException.h"

#include "TestWait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace brivan::platform {
namespace {

using test::WaitFor;
using test::WaitUntil;

// A file that cannot be opened reads as empty text, so a poll that begins before the child has
// created its file counts no lines and tries again.
QString ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The child writes its environment and command line to files and then waits on its input, which
// the launcher keeps open: it runs until the test ends it.
class FullTrustProcessLauncherTest : public ::testing::Test {
protected:
    // With sh -c the word after the script becomes $0 and the rest "$@", so the path of "child" is
    // the stem of both output files, and --xd-port and 9 are the arguments proper. child.env gets
    // the channel, the token and the shell's process id, one to a line. The exec keeps that id for
    // cat, so a signal sent to it reaches the process that the launcher started.
    QStringList Arguments() const {
        return {
            "-c",
            R"(printf '%s\n%s\n%s\n' "$BRIVAN_APPSERVICE_CHANNEL" "$BRIVAN_APPSERVICE_TOKEN" $$ > "$0.env";)"
            R"( printf '%s\n' "$0" "$@" > "$0.args"; exec cat)",
            m_dir.filePath("child"), "--xd-port", "9"};
    }

    QTemporaryDir m_dir;
    // The launchers are locals of the test bodies, so they are gone before the host they were
    // given is destroyed.
    AppServiceHost m_host;
};

TEST_F(FullTrustProcessLauncherTest, TheChildGetsTheChannelAndTokenInItsEnvironmentOnly) {
    FullTrustProcessLauncher launcher(m_host, "/bin/sh", Arguments());
    WaitFor(launcher.LaunchFullTrustProcess());
    const QString env = m_dir.filePath("child.env");
    // The third line end shows that the process id is written out in full; a file that merely
    // exists may still be incomplete.
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(env).count('\n') == 3; }));
    const QStringList lines = ReadAll(env).split('\n');
    EXPECT_EQ(lines[0], m_host.ChannelName());
    EXPECT_EQ(lines[1].size(), 64);
    // The script writes child.args after child.env, so it needs a wait of its own. Its three lines
    // are the stem, --xd-port and 9.
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(m_dir.filePath("child.args")).count('\n') == 3; }));
    EXPECT_FALSE(ReadAll(m_dir.filePath("child.args")).contains(lines[1]));

    // The token it got is the one the host accepts.
    bool activated = false;
    // Connected before the client calls, so the signal cannot be missed.
    QObject::connect(&m_host, &AppServiceHost::Activated, [&] { activated = true; });
    auto connection = WaitFor(ConnectToAppService(m_host.ChannelName(), lines[1], std::chrono::seconds(2)));
    EXPECT_TRUE(WaitUntil([&] { return activated; }));
}

TEST_F(FullTrustProcessLauncherTest, ALaunchWhileTheChildRunsDoesNothingAndItsEndRevokesTheToken) {
    FullTrustProcessLauncher launcher(m_host, "/bin/sh", Arguments());
    WaitFor(launcher.LaunchFullTrustProcess());
    const QString env = m_dir.filePath("child.env");
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(env).count('\n') == 3; }));
    const QStringList first = ReadAll(env).split('\n');
    // With the file gone, a second child would give itself away by writing it again.
    ASSERT_TRUE(QFile::remove(env));

    WaitFor(launcher.LaunchFullTrustProcess());
    EXPECT_TRUE(launcher.IsRunning());
    EXPECT_FALSE(QFile::exists(env));

    // A count and not a flag, because the refused attempt further down must leave it at exactly 1.
    int activations = 0;
    QObject::connect(&m_host, &AppServiceHost::Activated, [&] { ++activations; });
    // The first child still holds this token, so it has to be accepted even after the second
    // launch call.
    auto accepted = WaitFor(ConnectToAppService(m_host.ChannelName(), first[1], std::chrono::seconds(2)));
    ASSERT_TRUE(WaitUntil([&] { return activations == 1; })) << "the second launch replaced the token";

    // first[2] is the process id from the third line of child.env; a result of 0 means that the
    // process was still there to receive the signal.
    ASSERT_EQ(::kill(first[2].toInt(), SIGTERM), 0);
    // The launcher has to notice the child's end before the same token is tried again, or the
    // refusal would be tested too early.
    ASSERT_TRUE(WaitUntil([&] { return !launcher.IsRunning(); }));
    // The call still yields a connection object for a revoked token; the refusal shows only when
    // that connection closes, so the test polls IsOpen.
    auto refused = WaitFor(ConnectToAppService(m_host.ChannelName(), first[1], std::chrono::seconds(2)));
    EXPECT_TRUE(WaitUntil([&] { return !refused->IsOpen(); }));
    EXPECT_EQ(activations, 1);

    // Once the child has ended, the same launcher can start another, which writes child.env afresh
    // with a new token and a new process id.
    WaitFor(launcher.LaunchFullTrustProcess());
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(env).count('\n') == 3; }));
    const QStringList second = ReadAll(env).split('\n');
    EXPECT_NE(second[1], first[1]);
    EXPECT_NE(second[2], first[2]);
    ::kill(second[2].toInt(), SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return !launcher.IsRunning(); }));
}

// The application going away kills the companion it started; the token in that companion's
// environment must not outlive it.
TEST_F(FullTrustProcessLauncherTest, TheTokenOfAChildItKillsIsRevoked) {
    QString token;
    {
        // Leaving this block destroys the launcher while its child still waits on its input; only
        // the token's text is carried out.
        FullTrustProcessLauncher launcher(m_host, "/bin/sh", Arguments());
        WaitFor(launcher.LaunchFullTrustProcess());
        const QString env = m_dir.filePath("child.env");
        ASSERT_TRUE(WaitUntil([&] { return ReadAll(env).count('\n') == 3; }));
        token = ReadAll(env).split('\n')[1];
    }
    bool activated = false;
    QObject::connect(&m_host, &AppServiceHost::Activated, [&] { activated = true; });
    auto replayed = WaitFor(ConnectToAppService(m_host.ChannelName(), token, std::chrono::seconds(2)));
    EXPECT_TRUE(WaitUntil([&] { return !replayed->IsOpen(); }));
    EXPECT_FALSE(activated);
}

TEST_F(FullTrustProcessLauncherTest, AProgramThatCannotStartFailsTheLaunch) {
    FullTrustProcessLauncher launcher(m_host, m_dir.filePath("no-such-program"), {});
    // The failure has to come out of the launch itself, and the launcher must not count as running
    // afterwards.
    EXPECT_THROW(WaitFor(launcher.LaunchFullTrustProcess()), IOException);
    EXPECT_FALSE(launcher.IsRunning());
}

TEST(CompanionSettingsTest, ArgumentsRoundTripAndMissingOnesAreNamed) {
    CompanionSettings settings{"127.0.0.1", 9100, "/srv/out put", "/cache/brivan/temp"};
    // Both time-outs differ from their defaults of 5 minutes and 30 seconds, so an option lost on
    // the way would show.
    settings.replyTimeout = std::chrono::milliseconds(1234);
    settings.idleTimeout = std::chrono::milliseconds(56);
    // FromArguments is handed a list that begins with a program name, which ToArguments does not
    // supply.
    const CompanionSettings read =
        CompanionSettings::FromArguments(QStringList{"companion"} + settings.ToArguments());
    EXPECT_EQ(read.xdHost, settings.xdHost);
    EXPECT_EQ(read.xdPort, settings.xdPort);
    EXPECT_EQ(read.xdOutputFolder, settings.xdOutputFolder);
    EXPECT_EQ(read.temporaryRoot, settings.temporaryRoot);
    EXPECT_EQ(read.replyTimeout, settings.replyTimeout);
    EXPECT_EQ(read.idleTimeout, settings.idleTimeout);
    const CompanionSettings defaults = CompanionSettings::FromArguments(
        {"c", "--xd-host", "h", "--xd-port", "1", "--xd-output-folder", "/o", "--temporary-root", "/t"});
    EXPECT_EQ(defaults.replyTimeout, std::chrono::minutes(5));
    EXPECT_EQ(defaults.idleTimeout, std::chrono::seconds(30));

    struct Case {
        const char *name;
        QStringList arguments;
        // Text that the error must contain: the option's name without its dashes.
        const char *named;
    };
    // All cases but the last spoil one thing in an otherwise complete list; 70000, for instance,
    // is above 65535, the largest port. The last also lacks the required options, yet the error
    // has to name the unknown one.
    const std::vector<Case> cases{
        {"no port", {"c", "--xd-host", "h", "--xd-output-folder", "/o", "--temporary-root", "/t"}, "xd-port"},
        {"port zero",
         {"c", "--xd-host", "h", "--xd-port", "0", "--xd-output-folder", "/o", "--temporary-root", "/t"},
         "xd-port"},
        {"port too large",
         {"c", "--xd-host", "h", "--xd-port", "70000", "--xd-output-folder", "/o", "--temporary-root", "/t"},
         "xd-port"},
        {"no output folder",
         {"c", "--xd-host", "h", "--xd-port", "1", "--temporary-root", "/t"},
         "xd-output-folder"},
        {"no temporary root",
         {"c", "--xd-host", "h", "--xd-port", "1", "--xd-output-folder", "/o"},
         "temporary-root"},
        {"reply time-out zero",
         {"c", "--xd-host", "h", "--xd-port", "1", "--xd-output-folder", "/o", "--temporary-root", "/t",
          "--reply-timeout", "0"},
         "reply-timeout"},
        {"idle time-out not a number",
         {"c", "--xd-host", "h", "--xd-port", "1", "--xd-output-folder", "/o", "--temporary-root", "/t",
          "--idle-timeout", "soon"},
         "idle-timeout"},
        {"unknown option", {"c", "--token", "secret"}, "token"},
    };
    for (const Case &c : cases) {
        try {
            CompanionSettings::FromArguments(c.arguments);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument &error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

} // namespace
} // namespace brivan::platform
