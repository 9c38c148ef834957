/*
 * Checks the simulator as a whole process: the package manifest it installs, its command line, its
 * generated documents and how it reads frames from several connections. Tests that expect it to
 * run construct a SimProcess and talk to its port through FrameClient, while those that expect it
 * to exit use RunToEnd and look at the exit code and output. No process is shared between tests,
 * so switches and handshakes from one cannot reach another.
 */
#include "SimHarness.h"

#include "packages/ManifestPackageCatalog.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace brivan::test {
namespace {

const Json List{{"request", "list.open_documents"}};
const QString Family = QStringLiteral("Adobe.CC.XD_adky2gkssdxte");

// Looks the package up in the manifest folder under the process's own data home, without asking
// the process over a connection.
QList<platform::PackageIdentity> Installed(const SimProcess &sim) {
    return platform::ManifestPackageCatalog(sim.DataHome() + QStringLiteral("/brivan/packages"))
        .FindPackagesForUser(Family);
}

TEST(SimProcessTest, InstallsItsPackageManifestBeforeListening) {
    struct Case {
        const char *name;
        QStringList arguments;
        platform::PackageVersion version;
    };
    const Case cases[] = {
        {"default version", {}, {10, 0, 12, 9}},
        {"chosen version", {QStringLiteral("--version"), QStringLiteral("11.2.3.4")}, {11, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        SimProcess sim(c.arguments);
        // Nothing waits or retries between the start and this lookup, so the manifest has to be on
        // disk by the time the constructor returns.
        const auto packages = Installed(sim);
        // Stops the test here when the list is empty, since the checks below index its first
        // element.
        ASSERT_EQ(packages.size(), 1) << c.name;
        EXPECT_EQ(packages[0].Version, c.version) << c.name;
        EXPECT_EQ(packages[0].FamilyName, Family) << c.name;
        EXPECT_EQ(packages[0].DisplayName, QStringLiteral("Adobe XD CC")) << c.name;
        EXPECT_FALSE(packages[0].InstalledLocation.isEmpty()) << c.name;
    }
}

TEST(SimProcessTest, RefusesBadCommandLinesWithAMessage) {
    struct Case {
        const char *name;
        QStringList arguments;
        // A fragment that the output must contain, so that the message points at the switch or
        // value that was refused.
        const char *message;
    };
    const Case cases[] = {
        {"version of three parts", {QStringLiteral("--version"), QStringLiteral("10.0.12")}, "--version"},
        {"generator without seed", {QStringLiteral("--generate"), QStringLiteral("100")}, "--generate"},
        {"generator too large", {QStringLiteral("--generate"), QStringLiteral("9999999:1")}, "--generate"},
        {"negative delay", {QStringLiteral("--delay"), QStringLiteral("-5")}, "delay"},
        {"missing documents folder",
         {QStringLiteral("--documents"), QStringLiteral("/nonexistent/docs")},
         "/nonexistent/docs"},
        {"port out of range", {QStringLiteral("--port"), QStringLiteral("70000")}, "--port"},
        {"unknown switch", {QStringLiteral("--no-such-switch")}, "no-such-switch"},
    };
    for (const auto &c : cases) {
        const auto [code, output] = SimProcess::RunToEnd(c.arguments);
        EXPECT_NE(code, 0) << c.name;
        EXPECT_TRUE(output.contains(c.message)) << c.name << ": " << output.toStdString();
        // A refused command line must end the process before it announces a port.
        EXPECT_FALSE(output.contains("listening")) << c.name;
    }
}

TEST(SimProcessTest, UsageDocumentsTheControlRequests) {
    const auto [code, output] = SimProcess::RunToEnd({QStringLiteral("--help")});
    EXPECT_EQ(code, 0);
    for (const char *text :
         {"{\"control\":\"<name>\"", "forget-handshakes", "io-failed", "bad-request", "fewer-renditions",
          "null-renditions", "same-file-name", "outside-output", "delay", "close-mid-frame", "freeze",
          "freeze-mid-frame", "huge-length", "negative-length", "too-new", "clear", "--generate"}) {
        EXPECT_TRUE(output.contains(text)) << text;
    }
}

// Counts every node in the array together with all its descendants; the array itself adds nothing.
// A group with two leaves gives 1 + 2 = 3, a node without "children" gives 1, and an empty array
// gives 0.
std::size_t CountNodes(const Json &nodes) {
    std::size_t count = 0;
    for (const Json &node : nodes) {
        count += 1 + (node.contains("children") ? CountNodes(node["children"]) : 0);
    }
    return count;
}

TEST(SimProcessTest, GeneratedDocumentsAreExactInSizeAndFixedByTheSeed) {
    // Every call starts a new process, so equal results for one seed cannot come from something
    // kept in memory. Failures are thrown because gtest's ASSERT macros return without a value and
    // cannot be used in a lambda that returns one.
    const auto fetch = [](const char *argument, const char *id) {
        SimProcess sim({QStringLiteral("--generate"), QString::fromLatin1(argument)});
        FrameClient client(sim.Port());
        if (!client.Handshake()) {
            throw std::runtime_error("no handshake");
        }
        const Json list = client.Call(List);
        // The id is built from the argument, "1000:42" giving "generated-1000-42", and the
        // generated document is expected last in the list.
        if (list["documents"].back() != id) {
            throw std::runtime_error("not listed: " + list.dump());
        }
        // The document is kept as raw text so that the comparison of two runs is byte for byte;
        // the interactions are compared as parsed JSON.
        return std::pair{client.CallText({{"request", "get.document"}, {"document", id}}),
                         client.Call({{"request", "get.interactions"}, {"document", id}})};
    };
    const auto [first, interactions] = fetch("1000:42", "generated-1000-42");
    const auto [again, interactionsAgain] = fetch("1000:42", "generated-1000-42");
    const auto [other, otherInteractions] = fetch("1000:43", "generated-1000-43");
    EXPECT_EQ(first, again);
    EXPECT_EQ(interactions, interactionsAgain);
    EXPECT_NE(first, other);

    const Json tree = Json::parse(first.toStdString())["document"];
    // The requested size covers artboards, everything nested in them, and the pasteboard together.
    EXPECT_EQ(CountNodes(tree["artboards"]) + CountNodes(tree["pasteboard"]), 1000u);
    EXPECT_EQ(interactions["interactions"]["homeArtboardId"], tree["artboards"][0]["id"]);
    EXPECT_FALSE(interactions["interactions"]["triggers"].empty());

    struct Case {
        const char *argument;
        const char *id;
        std::size_t nodes;
    };
    // Sizes at and near the bottom of the range: no node, a single node, and 251. Only the
    // artboards are counted here, so the full number has to be found under them.
    for (const Case &c : {Case{"0:1", "generated-0-1", 0}, Case{"1:1", "generated-1-1", 1},
                          Case{"251:9", "generated-251-9", 251}}) {
        const Json small = Json::parse(fetch(c.argument, c.id).first.toStdString())["document"];
        EXPECT_EQ(CountNodes(small["artboards"]), c.nodes) << c.argument;
    }
}

TEST(SimProcessTest, ServesSeveralConnectionsAtOnceAndFramesInPieces) {
    SimProcess sim;
    FrameClient first(sim.Port());
    FrameClient second(sim.Port());
    FrameClient third(sim.Port());
    // One handshake is enough for all three connections.
    ASSERT_TRUE(first.Handshake());
    // Requests on all three before any answer is read.
    second.Send({{"request", "get.interactions"}, {"document", "web-page"}});
    first.Send(List);
    third.Send({{"request", "get.document"}, {"document", "untitled"}});
    // Replies are read in another order than the requests were sent (second, first, third). Each
    // request has a differently named member in its reply, so an answer delivered to the wrong
    // connection would be noticed.
    EXPECT_TRUE(third.Read().contains("document"));
    EXPECT_TRUE(first.Read().contains("documents"));
    EXPECT_TRUE(second.Read().contains("interactions"));

    // A frame arriving byte by byte, and two frames in one write.
    const QByteArray body = QByteArray::fromStdString(List.dump());
    // A frame is an 8-byte big-endian signed length followed by the body, and the length does not
    // include its own 8 bytes. The buffer may start uninitialised because the next line writes all
    // 8 bytes.
    QByteArray frame(8, Qt::Uninitialized);
    qToBigEndian<qint64>(body.size(), frame.data());
    frame += body;
    // Splits the length prefix as well as the body, so the reader has to keep partial input
    // between arrivals.
    for (const char byte : frame) {
        first.SendRaw(QByteArray(1, byte));
    }
    EXPECT_TRUE(first.Read().contains("documents"));
    // Both frames must be answered: bytes left over after the first one may not be dropped or left
    // waiting for more input.
    first.SendRaw(frame + frame);
    EXPECT_TRUE(first.Read().contains("documents"));
    EXPECT_TRUE(first.Read().contains("documents"));
}

TEST(SimProcessTest, ImplausibleRequestLengthsCloseOnlyThatConnection) {
    SimProcess sim;
    // A negative length, the largest 64-bit value, and 2^40, which is 1,099,511,627,776 bytes:
    // positive and far from overflowing, yet still refused.
    for (const qint64 length : {qint64(-1), std::numeric_limits<qint64>::max(), qint64(1) << 40}) {
        FrameClient client(sim.Port());
        QByteArray prefix(8, Qt::Uninitialized);
        qToBigEndian<qint64>(length, prefix.data());
        client.SendRaw(prefix + "{}");
        EXPECT_TRUE(client.RestUntilClosed().has_value()) << length;
    }
    // A new connection after the three closed ones shows that the process itself kept running.
    FrameClient client(sim.Port());
    EXPECT_TRUE(client.Handshake());
}

} // namespace
} // namespace brivan::test
