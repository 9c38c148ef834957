/*
 * Checks the simulator's fault switches, set either by control frames or by command-line flags.
 * SimFaultsTest runs a table of faults against one shared process, so Run clears the switches
 * around each case; SimFaultFlagsTest starts a new process for each set of flags. Faults that
 * break the framing are read piece by piece, with the length prefix first, because an ordinary
 * Call expects a whole frame. The delay and freeze cases wait for a stretch of silence, which adds
 * to the running time.
 */
#include "SimHarness.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace brivan::test {
namespace {

const Json List{{"request", "list.open_documents"}};
// The answer to an accepted control frame; a handshake answers {"success": true} instead.
const Json Ok{{"ok", true}};

Json Error(const char *code) {
    return Json{{"error", code}};
}

// Asks for the same image twice, because several faults show in the number of results or in how
// two results differ. The small scale keeps the images small.
Json TwoPngs() {
    const Json png{{"node", "home"}, {"type", "png"}, {"scale", 0.25}, {"background", 4294967295u}};
    return Json{{"request", "get.renditions"},
                {"document", "phone-app"},
                {"renditions", Json::array({png, png})},
                {"forceRenditionRootVisible", true}};
}

QString PathOf(const Json &value) {
    return QString::fromStdString(value.get<std::string>());
}

// The added slash keeps out folders that merely share a prefix: /tmp/out2/a.png is not inside
// /tmp/out. The comparison is textual, so the path must be absolute.
bool Inside(const QString &path, const QString &folder) {
    return path.startsWith(QDir(folder).absolutePath() + u'/');
}

// Runs each fault's check on a fresh connection of one running stand-in: the switch is set by a
// control frame, checked, and cleared again.
class SimFaultsTest : public ::testing::Test {
protected:
    // The check receives its own case so that its messages can name it.
    struct Case {
        const char *name;
        Json control;
        std::function<void(FrameClient &, const Case &)> check;
    };

    // Clears first, in case an earlier case stopped before its own cleaning. The switch is set
    // after the handshake, since some faults would spoil the handshake's answer as well. A failed
    // ASSERT in a check leaves just that check, so the cleaning below still runs; a failed ASSERT
    // in Run itself ends this case, and the loop goes on with the next.
    void Run(const Case &c) {
        FrameClient client(m_sim.Port());
        ASSERT_EQ(client.Call({{"control", "clear"}}), Ok) << c.name;
        ASSERT_TRUE(client.Handshake()) << c.name;
        ASSERT_EQ(client.Call(c.control), Ok) << c.name;
        c.check(client, c);
        // A new connection is needed because the check may have left the first one closed, frozen
        // or with unread bytes.
        FrameClient cleaner(m_sim.Port());
        ASSERT_EQ(cleaner.Call({{"control", "clear"}}), Ok) << c.name;
        ASSERT_TRUE(cleaner.Handshake()) << c.name;
        EXPECT_TRUE(cleaner.Call(List).contains("documents")) << c.name << ": cleared";
    }

    // GoogleTest builds a new fixture for each test, so the cases of one table share this process
    // but separate tests do not.
    SimProcess m_sim;
};

TEST_F(SimFaultsTest, EachSwitchShowsItsFault) {
    const QString output = m_sim.OutputFolder();
    const Case cases[] = {
        {"forget-handshakes",
         {{"control", "forget-handshakes"}},
         [](FrameClient &client, const Case &c) {
             // The switch drops the handshake already made, and from then on a handshake is good
             // for one answered request.
             EXPECT_EQ(client.Call(List), Error("api.no_handshake")) << c.name << ": forgotten at once";
             ASSERT_TRUE(client.Handshake()) << c.name;
             EXPECT_TRUE(client.Call(List).contains("documents")) << c.name;
             EXPECT_EQ(client.Call(List), Error("api.no_handshake"))
                 << c.name << ": forgotten after the answer";
         }},
        {"io-failed",
         {{"control", "io-failed"}},
         [](FrameClient &client, const Case &c) {
             EXPECT_EQ(client.CallText(List), QByteArray(R"({"error":"io.failed"})")) << c.name;
             EXPECT_TRUE(client.Handshake()) << c.name << ": the handshake still answers";
         }},
        {"bad-request",
         {{"control", "bad-request"}},
         [](FrameClient &client, const Case &c) {
             // The request is valid, so the error can come from the switch alone.
             EXPECT_EQ(client.Call({{"request", "get.document"}, {"document", "phone-app"}}),
                       Error("api.bad_request"))
                 << c.name;
         }},
        {"fewer-renditions",
         {{"control", "fewer-renditions"}},
         [](FrameClient &client, const Case &c) {
             const Json reply = client.Call(TwoPngs());
             ASSERT_EQ(reply["renditions"].size(), 1u) << c.name << ": " << reply.dump();
         }},
        {"null-renditions",
         {{"control", "null-renditions"}},
         [](FrameClient &client, const Case &c) {
             // The array keeps its length of two; just the paths are replaced by null.
             EXPECT_EQ(client.Call(TwoPngs()), Json({{"renditions", Json::array({nullptr, nullptr})}}))
                 << c.name;
         }},
        {"same-file-name",
         {{"control", "same-file-name"}},
         [output](FrameClient &client, const Case &c) {
             const Json paths = client.Call(TwoPngs())["renditions"];
             ASSERT_EQ(paths.size(), 2u) << c.name;
             const QFileInfo first(PathOf(paths[0]));
             const QFileInfo second(PathOf(paths[1]));
             // The names are equal but the folders differ, so both files exist side by side and
             // neither overwrites the other.
             EXPECT_EQ(first.fileName(), second.fileName()) << c.name;
             EXPECT_NE(first.absolutePath(), second.absolutePath()) << c.name;
             EXPECT_TRUE(first.exists() && second.exists()) << c.name;
             EXPECT_TRUE(Inside(first.filePath(), output) && Inside(second.filePath(), output)) << c.name;
         }},
        {"outside-output",
         {{"control", "outside-output"}},
         [output](FrameClient &client, const Case &c) {
             const Json paths = client.Call(TwoPngs())["renditions"];
             ASSERT_EQ(paths.size(), 2u) << c.name;
             // Just the first path lies outside the output folder; it still names an existing
             // file, so a missing file cannot explain a refusal by the peer.
             EXPECT_FALSE(Inside(PathOf(paths[0]), output)) << c.name << ": " << paths[0];
             EXPECT_TRUE(QFileInfo::exists(PathOf(paths[0]))) << c.name;
             EXPECT_TRUE(Inside(PathOf(paths[1]), output)) << c.name << ": " << paths[1];
         }},
        {"delay",
         {{"control", "delay"}, {"ms", 800}},
         [](FrameClient &client, const Case &c) {
             // Both requests go out before anything is read. With a delay of 800 ms nothing may
             // arrive within 300 ms, and the second answer must not overtake the first.
             client.Send(List);
             client.Send({{"request", "get.interactions"}, {"document", "untitled"}});
             EXPECT_FALSE(client.AnythingWithin(std::chrono::milliseconds(300))) << c.name;
             EXPECT_TRUE(client.Read().contains("documents")) << c.name << ": answers keep their order";
             EXPECT_TRUE(client.Read().contains("interactions")) << c.name;
         }},
        {"close-mid-frame",
         {{"control", "close-mid-frame"}},
         [](FrameClient &client, const Case &c) {
             client.Send(List);
             const qint64 announced = client.ReadPrefix();
             const auto rest = client.RestUntilClosed();
             ASSERT_TRUE(rest) << c.name << ": the connection is closed";
             EXPECT_GT(announced, 0) << c.name;
             // The prefix announces the full length, but the connection closes after fewer bytes.
             EXPECT_LT(rest->size(), announced) << c.name;
         }},
        {"freeze",
         {{"control", "freeze"}},
         [&](FrameClient &client, const Case &c) {
             const auto rendered = [&] {
                 return QDir(output).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
             };
             // Earlier cases have left folders behind, so the count is compared with its value
             // just before the request.
             const auto before = rendered();
             client.Send(TwoPngs());
             EXPECT_FALSE(client.AnythingWithin(std::chrono::milliseconds(500))) << c.name;
             // The two images of one request share one new folder, hence plus one. The 500 ms of
             // silence above is also the time the simulator has to carry out the request.
             EXPECT_EQ(rendered(), before + 1) << c.name << ": the request was carried out";
             EXPECT_FALSE(client.RestUntilClosed(std::chrono::milliseconds(100))) << c.name << ": stays open";
         }},
        {"freeze-mid-frame",
         {{"control", "freeze-mid-frame"}},
         [](FrameClient &client, const Case &c) {
             client.Send(List);
             const qint64 announced = client.ReadPrefix();
             EXPECT_GT(announced, 0) << c.name;
             // An empty result means that the connection did not close within the time given.
             const auto rest = client.RestUntilClosed(std::chrono::milliseconds(500));
             EXPECT_FALSE(rest) << c.name << ": the connection stays open";
         }},
        {"huge-length",
         {{"control", "huge-length"}},
         [](FrameClient &client, const Case &c) {
             client.Send(List);
             EXPECT_EQ(client.ReadPrefix(), std::numeric_limits<qint64>::max()) << c.name;
         }},
        {"negative-length",
         {{"control", "negative-length"}},
         [](FrameClient &client, const Case &c) {
             client.Send(List);
             const qint64 announced = client.ReadPrefix();
             // Must hold before the sign is turned, as the result is used as a byte count. The
             // announced length is the real one negated: a 90-byte body is announced as -90, and
             // reading 90 bytes gives the whole JSON.
             ASSERT_LT(announced, 0) << c.name;
             EXPECT_TRUE(Json::parse(client.ReadBytes(-announced).toStdString()).contains("documents"))
                 << c.name;
         }},
    };
    for (const auto &c : cases) {
        Run(c);
    }
}

TEST_F(SimFaultsTest, ControlFramesAreExemptAndCheckedThemselves) {
    FrameClient client(m_sim.Port());
    // Without a handshake, and while the answers are being mangled, control frames still work.
    EXPECT_EQ(client.Call({{"control", "negative-length"}}), Ok);
    // A refused control frame is itself answered with an intact frame, although negative-length
    // was switched on just before.
    EXPECT_EQ(client.Call({{"control", "unknown-switch"}}), Error("api.bad_request"));
    EXPECT_EQ(client.Call({{"control", "delay"}}), Error("api.bad_request")) << "delay needs ms";
    EXPECT_EQ(client.Call({{"control", "delay"}, {"ms", -1}}), Error("api.bad_request"));
    EXPECT_EQ(client.Call({{"control", 3}}), Error("api.bad_request"));
    // Cleared before the handshake, because length faults can reach handshake answers too, as the
    // --huge-length case below shows.
    EXPECT_EQ(client.Call({{"control", "clear"}}), Ok);
    EXPECT_TRUE(client.Handshake());
}

// Flags are in force from the first frame, so here the handshake itself can meet a fault. The
// clear at the end shows that a control frame also undoes what the command line set.
TEST(SimFaultFlagsTest, CommandLineSetsTheSameSwitchesAndClearUndoesThem) {
    struct Case {
        const char *name;
        QStringList flags;
        std::function<void(FrameClient &)> check;
    };
    // Written out so that the checks can send it without reading the answer, or compare the answer
    // exactly.
    const Json handshake{{"clientId", "io.brivan.plugin"}, {"apiVersion", 2}};
    const auto handshaken = [&](FrameClient &client) {
        ASSERT_EQ(client.Call(handshake), Json({{"success", true}}));
    };
    const Case cases[] = {
        {"--io-failed",
         {QStringLiteral("--io-failed")},
         [&](FrameClient &client) {
             handshaken(client);
             EXPECT_EQ(client.Call(List), Error("io.failed"));
         }},
        {"--null-renditions",
         {QStringLiteral("--null-renditions")},
         [&](FrameClient &client) {
             handshaken(client);
             EXPECT_EQ(client.Call(TwoPngs()), Json({{"renditions", Json::array({nullptr, nullptr})}}));
         }},
        {"--huge-length applies to the handshake too",
         {QStringLiteral("--huge-length")},
         [&](FrameClient &client) {
             // Send and not Call, because a frame announcing this length could not be read to its
             // end.
             client.Send(handshake);
             EXPECT_EQ(client.ReadPrefix(), std::numeric_limits<qint64>::max());
         }},
        {"--delay",
         {QStringLiteral("--delay"), QStringLiteral("800")},
         [&](FrameClient &client) {
             client.Send(handshake);
             EXPECT_FALSE(client.AnythingWithin(std::chrono::milliseconds(200)));
             EXPECT_EQ(client.Read(), Json({{"success", true}}));
         }},
    };
    for (const auto &c : cases) {
        // Adds the flag to failures from checks that carry no message of their own.
        SCOPED_TRACE(c.name);
        SimProcess sim(c.flags);
        FrameClient client(sim.Port());
        c.check(client);
        // Uses a new connection, since the check may have left part of a frame unread on the
        // first.
        FrameClient cleaner(sim.Port());
        ASSERT_EQ(cleaner.Call({{"control", "clear"}}), Ok);
        ASSERT_EQ(cleaner.Call(handshake), Json({{"success", true}}));
        EXPECT_TRUE(cleaner.Call(List).contains("documents"));
    }
}

} // namespace
} // namespace brivan::test
