/*
 * Runs the simulator as a separate process and checks which requests it answers before and after a
 * handshake. Each test sends JSON through a FrameClient to the process's port and compares the
 * reply either as raw bytes, where spacing matters, or as parsed JSON. An accepted handshake
 * counts for the whole process, so every table row starts a process of its own; with a shared one,
 * an early success would unlock the rows after it.
 */
#include "SimHarness.h"

#include <gtest/gtest.h>

namespace brivan::test {
namespace {

const Json List{{"request", "list.open_documents"}};
const Json NoHandshake{{"error", "api.no_handshake"}};

// Both members are taken as Json rather than as a number and a text, so that a row can send a
// wrong type: HandshakeOf("2") sends a text and HandshakeOf(nullptr) a null.
Json HandshakeOf(Json version, Json clientId = "io.brivan.plugin") {
    return Json{{"clientId", std::move(clientId)}, {"apiVersion", std::move(version)}};
}

TEST(SimHandshakeTest, RequestsWaitForAHandshakeThatEveryConnectionShares) {
    SimProcess sim;
    FrameClient first(sim.Port());
    // The error reply must start exactly like this: the client recognises errors by it.
    EXPECT_EQ(first.CallText(List), QByteArray(R"({"error":"api.no_handshake"})"));
    EXPECT_EQ(first.Call({{"request", "get.document"}, {"document", "phone-app"}}), NoHandshake);
    EXPECT_EQ(first.CallText(HandshakeOf(1)), QByteArray(R"({"success":true})"));
    EXPECT_TRUE(first.Call(List).contains("documents"));

    // This client sends no handshake itself; the one made through the first connection has to
    // cover it.
    FrameClient second(sim.Port());
    EXPECT_TRUE(second.Call(List).contains("documents"))
        << "the handshake is the process's, not the connection's";
}

TEST(SimHandshakeTest, HandshakeAnswersByVersionAndClient) {
    struct Case {
        const char *name;
        QStringList arguments;
        Json handshake;
        Json expected;
    };
    const Json success{{"success", true}};
    const Json tooNew{{"error", "api.too_new"}};
    const Json badRequest{{"error", "api.bad_request"}};
    const QStringList plain;
    const QStringList refusingV2{QStringLiteral("--too-new")};
    const Case cases[] = {
        {"version 1", plain, HandshakeOf(1), success},
        {"version 2", plain, HandshakeOf(2), success},
        {"version 3 is newer than the plug-in", plain, HandshakeOf(3), tooNew},
        {"version 0", plain, HandshakeOf(0), badRequest},
        {"version as a text", plain, HandshakeOf("2"), badRequest},
        {"version null", plain, HandshakeOf(nullptr), badRequest},
        {"another client", plain, HandshakeOf(2, "com.example.other"), badRequest},
        {"client in capitals", plain, HandshakeOf(2, "IO.BRIVAN.PLUGIN"), badRequest},
        {"client null", plain, HandshakeOf(2, nullptr), badRequest},
        {"too new: version 2 refused", refusingV2, HandshakeOf(2), tooNew},
        {"too new: version 1 still accepted", refusingV2, HandshakeOf(1), success},
    };
    for (const auto &c : cases) {
        SimProcess sim(c.arguments);
        FrameClient client(sim.Port());
        EXPECT_EQ(client.Call(c.handshake), c.expected) << c.name;
        // Only a successful handshake lets requests through.
        EXPECT_EQ(client.Call(List) == NoHandshake, c.expected != success) << c.name;
    }
}

TEST(SimHandshakeTest, TooNewCanBeSwitchedOnAndOffWhileRunning) {
    SimProcess sim;
    FrameClient client(sim.Port());
    // Control requests need no handshake: this one is answered with ok although none has been made
    // on this process yet.
    EXPECT_EQ(client.Call({{"control", "too-new"}}), Json({{"ok", true}}));
    EXPECT_EQ(client.Call(HandshakeOf(2)), Json({{"error", "api.too_new"}}));
    EXPECT_TRUE(client.Handshake(1));
    EXPECT_EQ(client.Call({{"control", "clear"}}), Json({{"ok", true}}));
    // The same version that was refused above has to pass once the control is cleared, without a
    // restart.
    EXPECT_TRUE(client.Handshake(2));
}

} // namespace
} // namespace brivan::test
