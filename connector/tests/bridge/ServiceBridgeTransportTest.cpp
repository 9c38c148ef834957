/*
 * Drives the bridge transport against an in-process connection that records each request and
 * replays a scripted response, so no companion process takes part. A test builds a bridge over a
 * captured log, hands it a connection, then relays a raw message or calls a file operation. It
 * checks the request that went out, the result or exception that came back, or the log text. Tasks
 * are run to their end with WaitFor; effects without a task in the test's hands, such as the
 * registration after a hand-over, are polled for with WaitUntil. The connection wait is a
 * constructor argument, here 50 to 300 ms, which keeps the timing cases short.
 */
#include "bridge/ServiceBridgeTransport.h"
#include "core/IOException.h"
#include "core/TimeoutException.h"
#include "protocol/XdExceptions.h"

#include "CapturedLog.h"
#include "TestWait.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <vector>

namespace brivan::xd {
namespace {

using namespace std::chrono_literals;
using platform::AppServiceResponse;
using platform::AppServiceResponseStatus;
using platform::ValueSet;
using test::WaitFor;
using test::WaitUntil;

// Stands in for the companion's connection: records every request and answers with the
// response the test scripted.
class FakeConnection : public platform::IAppServiceConnection {
public:
    using Answer = std::function<AppServiceResponse(const ValueSet &)>;

    explicit FakeConnection(Answer answer) : m_answer(std::move(answer)) {}

    // The message is stored before the answer is computed, so a test that holds a reply can count
    // on finding its request. QCoro tasks start at once and nothing here suspends, so the answer
    // is ready when the call returns.
    QCoro::Task<AppServiceResponse> SendMessage(ValueSet message) override {
        m_requests.push_back(message);
        co_return m_answer(message);
    }

    // The requests other than the register request every hand-over starts.
    std::vector<ValueSet> Requests() const {
        // The bridge sends its registration by itself, so a test that compares exact request lists
        // has to leave it out. The order of the remaining requests is kept.
        std::vector<ValueSet> requests;
        for (const ValueSet &request : m_requests) {
            if (request.value("action") != "register") {
                requests.push_back(request);
            }
        }
        return requests;
    }

    std::vector<ValueSet> m_requests;
    Answer m_answer;
};

std::shared_ptr<FakeConnection>
Answering(ValueSet values, AppServiceResponseStatus status = AppServiceResponseStatus::Success) {
    // The values and status are captured by copy, so the connection can outlive the call that made
    // it. The same response goes to every request, the registration included: a scripted error
    // also makes the registration fail.
    return std::make_shared<FakeConnection>([=](const ValueSet &) {
        return AppServiceResponse{status, values};
    });
}

// A test subclass lets the raw relay be driven without the generic typed send.
class RawBridge : public ServiceBridgeTransport {
public:
    using ServiceBridgeTransport::ServiceBridgeTransport;
    QCoro::Task<QString> Relay(QString message) { return Send(std::move(message)); }
};

class ServiceBridgeTransportTest : public ::testing::Test {
protected:
    // The wait is how long a request may be held while no connection is there. The registration's
    // folders and names come back in the register request, where the program's path is built from
    // each folder.
    std::unique_ptr<RawBridge> MakeBridge(std::chrono::milliseconds wait = 300ms) {
        return std::make_unique<RawBridge>(
            m_log.Logger(),
            CompanionRegistration{"/opt/brivan", "/home/u/.local/share/brivan", "Brivan", "Brivan.App"},
            wait);
    }

    // The pattern gives logger name, level and text, with no time stamp, so whole logs can be
    // compared. The level has to be debug because the lines under test are debug lines.
    brivan::test::LogCapture m_log{spdlog::level::debug, "%n|%l|%v"};
};

// Runs the task and gives its result text ("done" for none) or the message of what it threw; the
// input/output kind, which the connector would retry, is marked as such.
template <typename T> std::string Outcome(QCoro::Task<T> task, const std::type_info **type = nullptr) {
    // Handlers are tried in order, so the I/O one must stand before the general one for its prefix
    // to appear. No expected text in these tests has that prefix, so an I/O error makes the
    // comparison fail.
    try {
        if constexpr (std::is_void_v<T>) {
            WaitFor(std::move(task), 2s);
            return "done";
        } else {
            return WaitFor(std::move(task), 2s).toStdString();
        }
    } catch (const IOException &error) {
        return std::string("retryable I/O error: ") + error.what();
    } catch (const std::exception &error) {
        // The type is written only here; after a result or an I/O error the caller's null stays.
        // typeid of the caught reference gives the thrown type, and type_info objects last as long
        // as the program, so the pointer stays good after the exception is gone.
        if (type) {
            *type = &typeid(error);
        }
        return error.what();
    }
}

TEST_F(ServiceBridgeTransportTest, ARelayedMessageGoesOutAsARequestAndItsResponseComesBack) {
    auto bridge = MakeBridge();
    auto connection = Answering({{"response", R"({"documents":[]})"}});
    EXPECT_FALSE(bridge->IsConnected());
    bridge->SetConnection(connection);
    EXPECT_TRUE(bridge->IsConnected());
    EXPECT_EQ(WaitFor(bridge->Relay(R"({"request":"list.open_documents"})")).toStdString(),
              R"({"documents":[]})");
    // Stops the test if nothing was sent, so that the next line doesn't index an empty list.
    ASSERT_EQ(connection->Requests().size(), 1u);
    EXPECT_EQ(connection->Requests()[0], (ValueSet{{"actor", "xdTransport"},
                                                   {"action", "request"},
                                                   {"message", R"({"request":"list.open_documents"})"}}));
}

TEST_F(ServiceBridgeTransportTest, RelayResponsesBecomeTheirResultOrFailure) {
    struct Case {
        const char *name;
        ValueSet values;
        AppServiceResponseStatus status;
        const char *expected;       // the result, or the failure's message
        const std::type_info *type; // the failure's type; none for a result
    };
    // The rows fix the order of the decisions. The status comes first: a failed send gives
    // "Failed" even with a response in the values. Then the presence of "response" decides, not
    // its content, so an empty text is a result and an error beside it is ignored. Then the error
    // text is matched exactly against the known codes, and what is left is quoted as JSON with its
    // keys sorted: b and a come out as a, b.
    const std::vector<Case> cases{
        {"response", {{"response", "reply"}}, AppServiceResponseStatus::Success, "reply", nullptr},
        {"response wins over error",
         {{"response", "reply"}, {"error", "xd.closed"}},
         AppServiceResponseStatus::Success,
         "reply",
         nullptr},
        {"empty response text", {{"response", ""}}, AppServiceResponseStatus::Success, "", nullptr},
        {"design application closed",
         {{"error", "xd.closed"}},
         AppServiceResponseStatus::Success,
         "Exception of type 'ApplicationClosedException' was thrown.",
         &typeid(ApplicationClosedException)},
        {"connection lost",
         {{"error", "xd.connection-closed"}},
         AppServiceResponseStatus::Success,
         "Exception of type 'ConnectionLostException' was thrown.",
         &typeid(ConnectionLostException)},
        {"error codes compare with case",
         {{"error", "XD.CLOSED"}},
         AppServiceResponseStatus::Success,
         "XD.CLOSED",
         &typeid(std::runtime_error)},
        {"other error",
         {{"error", "socket refused"}},
         AppServiceResponseStatus::Success,
         "socket refused",
         &typeid(std::runtime_error)},
        {"empty",
         {},
         AppServiceResponseStatus::Success,
         "Received unexpected empty response",
         &typeid(std::runtime_error)},
        {"status only",
         {{"status", "ok"}},
         AppServiceResponseStatus::Success,
         R"(Received unexpected response: {"status":"ok"})",
         &typeid(std::runtime_error)},
        {"other keys",
         {{"b", "2"}, {"a", "\"1\""}},
         AppServiceResponseStatus::Success,
         R"(Received unexpected response: {"a":"\"1\"","b":"2"})",
         &typeid(std::runtime_error)},
        {"failed send",
         {{"response", "reply"}},
         AppServiceResponseStatus::Failure,
         "Failed",
         &typeid(std::runtime_error)},
        {"message too large",
         {},
         AppServiceResponseStatus::MessageSizeTooLarge,
         "Failed",
         &typeid(std::runtime_error)},
        {"no answer in time",
         {},
         AppServiceResponseStatus::TimedOut,
         "No answer in time from the connection to Adobe XD CC. Please try to restart Brivan application.",
         &typeid(TimeoutException)},
    };
    for (const Case &c : cases) {
        auto bridge = MakeBridge();
        bridge->SetConnection(Answering(c.values, c.status));
        const std::type_info *type = nullptr;
        EXPECT_EQ(Outcome(bridge->Relay("{}"), &type), c.expected) << c.name;
        // A row without a type expects a result, so there is nothing to dereference below.
        if (!c.type) {
            EXPECT_EQ(type, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(type, nullptr) << c.name;
        // Compares exact types, so a row with std::runtime_error also fails on a class derived
        // from it.
        EXPECT_EQ(*type, *c.type) << c.name << ": " << type->name();
    }
}

TEST_F(ServiceBridgeTransportTest, RequestsWaitForTheConnectionButNoLongerThanTheConnectionWait) {
    // With a 300 ms wait, 100 ms stands for a request made 1 s before the companion connects under
    // the real 3000 ms, and 400 ms for one made 4 s before.
    struct Case {
        const char *name;
        std::chrono::milliseconds connectAfter;
        const char *expected;
    };
    const std::vector<Case> cases{
        {"connection within the wait", 100ms, "reply"},
        {"connection after the wait", 400ms,
         "Failed to build connection to Adobe XD CC. Please try to restart Brivan application."},
    };
    for (const Case &c : cases) {
        auto bridge = MakeBridge(300ms);
        // The timer fires from the running event loop, so the connection arrives while the test is
        // waiting. The callback holds this round's bridge by reference; the wait for IsConnected
        // below lasts until it has run.
        QTimer::singleShot(c.connectAfter, [&] {
            bridge->SetConnection(Answering({{"response", "reply"}}));
        });
        // Two requests wait at once, each on its own.
        auto first = bridge->Relay("{}");
        auto second = bridge->Relay("{}");
        EXPECT_EQ(Outcome(std::move(first)), c.expected) << c.name;
        EXPECT_EQ(Outcome(std::move(second)), c.expected) << c.name;
        // A connection that comes after a request gave up must not disturb it, and serves the
        // requests made after it.
        ASSERT_TRUE(WaitUntil([&] { return bridge->IsConnected(); }, 2s)) << c.name;
        EXPECT_EQ(Outcome(bridge->Relay("{}")), "reply") << c.name;
    }
}

TEST_F(ServiceBridgeTransportTest, WithoutAConnectionEveryRequestFailsWithTheConnectionMessage) {
    auto bridge = MakeBridge(50ms);
    const std::string expected =
        "Failed to build connection to Adobe XD CC. Please try to restart Brivan application.";
    // A relay and the file operations end with the same message, so both kinds of request wait for
    // the connection.
    EXPECT_EQ(Outcome(bridge->Relay("{}")), expected);
    EXPECT_EQ(Outcome(bridge->Move("/a", "/b")), expected);
    EXPECT_EQ(Outcome(bridge->CopyAll({"/a"}, "/b")), expected);
}

TEST_F(ServiceBridgeTransportTest, FileOperationsSendTheirActionsAndPaths) {
    auto bridge = MakeBridge();
    // A file operation is done when the response carries no error. The same values would make a
    // relay fail as an unexpected response.
    auto connection = Answering({{"done", "yes"}});
    bridge->SetConnection(connection);
    WaitFor(bridge->CopyAll({R"(C:\out\a "1".png)", "/out/b.png"}, "/tmp/renditions"));
    WaitFor(bridge->MoveAll({"/out/ä.png"}, "/tmp/work"));
    // An empty list is still sent, with "[]" as its source.
    WaitFor(bridge->MoveAll({}, "/tmp/work"));
    WaitFor(bridge->Move("/tmp/renditions/a.png", "/tmp/work/a.png"));
    // The two list operations carry their sources as a JSON array inside one string, while a
    // single move carries the plain path. Backslashes and quotes are escaped in the array, and "ä"
    // stays as it is.
    const std::vector<ValueSet> expected{
        {{"actor", "fs"},
         {"action", "copy-all"},
         {"source", R"(["C:\\out\\a \"1\".png","/out/b.png"])"},
         {"target", "/tmp/renditions"}},
        {{"actor", "fs"}, {"action", "move-all"}, {"source", R"(["/out/ä.png"])"}, {"target", "/tmp/work"}},
        {{"actor", "fs"}, {"action", "move-all"}, {"source", "[]"}, {"target", "/tmp/work"}},
        {{"actor", "fs"},
         {"action", "move"},
         {"source", "/tmp/renditions/a.png"},
         {"target", "/tmp/work/a.png"}},
    };
    EXPECT_EQ(connection->Requests(), expected);
}

TEST_F(ServiceBridgeTransportTest, FileOperationErrorsBecomeFailuresWithTheirText) {
    auto bridge = MakeBridge();
    bridge->SetConnection(Answering({{"error", "Refused \"/x\": outside the temporary folder"}}));
    const std::string expected = "Refused \"/x\": outside the temporary folder";
    EXPECT_EQ(Outcome(bridge->Move("/x", "/y")), expected);
    EXPECT_EQ(Outcome(bridge->CopyAll({"/x"}, "/y")), expected);
    EXPECT_EQ(Outcome(bridge->MoveAll({"/x"}, "/y")), expected);

    // Here the values are empty, so the failure can come only from the status.
    auto failing = MakeBridge();
    failing->SetConnection(Answering({}, AppServiceResponseStatus::Failure));
    EXPECT_EQ(Outcome(failing->Move("/x", "/y")), "Failed");
}

TEST_F(ServiceBridgeTransportTest, EachHandOverRegistersAndNewRequestsUseTheNewestConnection) {
    auto bridge = MakeBridge();
    auto first = Answering({{"response", "first"}});
    bridge->SetConnection(first);
    const ValueSet registration{{"actor", "xdTransport"},
                                {"action", "register"},
                                {"source", "/opt/brivan/AppX/Brivan.Uwp.Run.exe"},
                                {"target", "/home/u/.local/share/brivan/Brivan.Uwp.Run.exe"},
                                {"display-name", "Brivan"},
                                {"package-name", "Brivan.App"}};
    // The test doesn't get the registration as a task, so it waits until the request has been
    // recorded.
    ASSERT_TRUE(WaitUntil([&] { return !first->m_requests.empty(); }, 2s));
    EXPECT_EQ(first->m_requests[0], registration);

    auto second = Answering({{"response", "second"}});
    bridge->SetConnection(second);
    EXPECT_EQ(WaitFor(bridge->Relay("{}")).toStdString(), "second");
    ASSERT_TRUE(WaitUntil([&] { return !second->m_requests.empty(); }, 2s));
    EXPECT_EQ(second->m_requests[0], registration);
    // The first connection got its registration and nothing else: the relay went to the second one
    // alone.
    EXPECT_TRUE(first->Requests().empty());
}

TEST_F(ServiceBridgeTransportTest, ItsDebugLinesCarryItsContextAndAFailedRegisterIsOnlyLogged) {
    auto bridge = MakeBridge();
    bridge->SetConnection(Answering({{"error", "not allowed"}}));
    // The failure is the last line written. Comparing the whole log before it is there would see
    // only part of the text.
    ASSERT_TRUE(WaitUntil([&] { return m_log.Text().find("Register failed") != std::string::npos; }, 2s));
    EXPECT_EQ(m_log.Text(), "ServiceBridgeTransport|debug|Create a new instance\n"
                            "ServiceBridgeTransport|debug|Set AppServiceConnection\n"
                            "ServiceBridgeTransport|debug|Call Register\n"
                            "ServiceBridgeTransport|debug|Register failed with not allowed\n");
}

} // namespace
} // namespace brivan::xd
