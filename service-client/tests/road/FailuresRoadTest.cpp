#include "CloudFixture.h"

#include "core/NetworkException.h"
#include "core/OperationCanceledException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stop_token>

namespace brivan::client::test {
namespace {

using brivan::test::WaitUntil;

// What a caller sees for each failure the service really has, and what went over the wire.
class FailuresRoadTest : public CloudFixture {
protected:
    struct Case {
        const char *name;
        Json fault;
        std::function<void(const char *name)> call; // runs the operation and checks its failure
        // What the record must show afterwards (the requests that reached either listener).
        std::function<void(const std::vector<RecordedRequest> &, const char *name)> sent;
    };

    // Faults are cleared on both sides of the call, so a row starts without the previous row's
    // switch. The mark is taken after the new fault is set, which limits the record to what came
    // after that. A row with a null sent check skips the look at the wire.
    void Run(const Case &c) {
        m_cloud.ClearFaults();
        m_cloud.Control(c.fault);
        const std::size_t mark = m_cloud.Mark();
        c.call(c.name);
        m_cloud.ClearFaults();
        if (c.sent) {
            c.sent(m_cloud.Since(mark), c.name);
        }
    }

    // The path is the same at each call, and WriteOnly truncates, so a later archive replaces the
    // earlier one. The QFile closes on return, which flushes the bytes before the upload opens the
    // path. The content need not be a real zip: some callers write just the three letters "zip".
    QString WriteArchive(const QByteArray &bytes) {
        const QString path = m_folder.filePath(QStringLiteral("bundle.zip"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    static BundleRequest Upload() {
        return {
            QStringLiteral("Home"),          QStringLiteral("ios"),  QStringLiteral("@2x"), Demo::IosProject,
            QStringLiteral("artboard-home"), QStringLiteral("Home"), QStringLiteral("xd"),  QString()};
    }

    // GoogleTest builds a new fixture object for each test, so the folder and the archive in it
    // last for one test.
    QTemporaryDir m_folder;
};

// Runs the call and returns the exception it threw, copied as the type asked for; a class derived
// from that type matches too. Another std::exception is recorded under the row's name and
// rethrown. When nothing is thrown there is no Exception to return, so a logic_error leaves
// instead. Both ways out end the calling test body, so the table rows after a wrong outcome do not
// run.
template <typename Exception, typename Call> Exception Expect(Call call, const char *name) {
    try {
        call();
    } catch (const Exception &e) {
        return e;
    } catch (const std::exception &e) {
        ADD_FAILURE() << name << ": unexpected " << typeid(e).name() << ": " << e.what();
        throw;
    }
    ADD_FAILURE() << name << ": no failure";
    throw std::logic_error("no failure");
}

// The ASSERT guards sent[0] and returns from this helper alone, so a wrong count fails the row but
// lets the table go on.
void OneOnMain(const std::vector<RecordedRequest> &sent, const char *name) {
    ASSERT_EQ(sent.size(), 1u) << name;
    EXPECT_EQ(sent[0].Listener, "main") << name;
}

// The rows run in order on one connector, one token and one cloud process. Several use the same
// fault with different operations, because the exception depends on the operation as well as on
// the status.
TEST_F(FailuresRoadTest, EachFailureReachesTheCallerAsItsException) {
    const Case cases[] = {
        {"2xx with envelope status 401 is data",
         {{"fault", "envelope-status"}, {"http", 200}, {"status", 401}},
         [&](const char *name) {
             // With HTTP 200 the envelope's own 401 does not throw: the reply comes back with
             // Status 401 and no Data, and the exception waits until RequireData is called.
             const auto reply = WaitFor(m_api->GetProject(Demo::IosProject));
             EXPECT_EQ(reply.Status, 401) << name;
             EXPECT_EQ(reply.Code, "refused") << name;
             EXPECT_FALSE(reply.Data) << name;
             EXPECT_THROW(reply.RequireData(), BrivanApplicationException) << name;
         },
         OneOnMain},
        {"400 with envelope status 401 on a GET",
         {{"fault", "envelope-status"}, {"http", 400}, {"status", 401}},
         [&](const char *name) {
             // The same fault gives two exception types in this row and the next three.
             // CurrentAccount and CreateProject report that authentication is required, while
             // SendMessage and the refresh pass the service's error on as ApiErrorException. A
             // change to the shared error mapping has to keep this split.
             Expect<AuthenticationRequiredException>([&] { WaitFor(m_api->CurrentAccount()); }, name);
         },
         OneOnMain},
        {"400 with envelope status 401 on SendMessage",
         {{"fault", "envelope-status"}, {"http", 400}, {"status", 401}},
         [&](const char *name) {
             const auto e =
                 Expect<ApiErrorException>([&] { WaitFor(m_api->SendMessage(Demo::FirstSpot, "x")); }, name);
             EXPECT_EQ(e.Error().Status, 401) << name;
             EXPECT_STREQ(e.what(), "Refused by the envelope-status switch") << name;
         },
         OneOnMain},
        {"400 with envelope status 401 on the refresh",
         {{"fault", "envelope-status"}, {"http", 400}, {"status", 401}},
         [&](const char *name) {
             Expect<ApiErrorException>(
                 [&] { WaitFor(m_api->GetAccessTokenByRefreshToken(m_token.RefreshToken)); }, name);
         },
         OneOnMain},
        {"400 with envelope status 401 on CreateProject",
         {{"fault", "envelope-status"}, {"http", 400}, {"status", 401}},
         [&](const char *name) {
             Expect<AuthenticationRequiredException>(
                 [&] {
                     WaitFor(m_api->CreateProject({"P", "web", "1x", {}}));
                 },
                 name);
         },
         OneOnMain},
        {"403 envelope",
         {{"fault", "envelope-status"}, {"http", 403}, {"status", 403}},
         [&](const char *name) {
             const auto e = Expect<ApiErrorException>([&] { WaitFor(m_api->ListProjects()); }, name);
             EXPECT_STREQ(e.what(), "Refused by the envelope-status switch") << name;
             EXPECT_EQ(e.Error().Status, 403) << name;
             EXPECT_EQ(e.Error().Code, "refused") << name;
             EXPECT_EQ(e.Error().Error, "refused") << name;
         },
         OneOnMain},
        {"401 with WWW-Authenticate, body still read",
         {{"fault", "www-authenticate"}},
         [&](const char *name) {
             // SendMessage is used first because its ApiErrorException exposes the message and
             // code, which shows that the envelope was read despite the WWW-Authenticate header.
             // CurrentAccount then turns the same answer into AuthenticationRequiredException.
             const auto e =
                 Expect<ApiErrorException>([&] { WaitFor(m_api->SendMessage(Demo::FirstSpot, "x")); }, name);
             EXPECT_STREQ(e.what(), "The session has expired")
                 << name << ": the envelope, not the status line";
             EXPECT_EQ(e.Error().Code, "token_expired") << name;
             Expect<AuthenticationRequiredException>([&] { WaitFor(m_api->CurrentAccount()); }, name);
         },
         [](const std::vector<RecordedRequest> &sent, const char *name) {
             // One request from SendMessage and one from CurrentAccount; a resend after the 401
             // would make it more than two.
             EXPECT_EQ(sent.size(), 2u) << name;
         }},
        {"500 with an empty body",
         {{"fault", "empty-error-body"}, {"status", 500}},
         [&](const char *name) {
             // Without a body the error is built from the HTTP status: 500 gives the error text
             // "Internal Server Error" and a message that holds both the number and that text.
             const auto e =
                 Expect<ApiErrorException>([&] { WaitFor(m_api->GetSpots(Demo::HomeDesign)); }, name);
             EXPECT_EQ(e.Error().Status, 500) << name;
             EXPECT_EQ(e.Error().Error, "Internal Server Error") << name;
             EXPECT_STREQ(e.what(), "The service answered with status 500 (Internal Server Error).") << name;
         },
         OneOnMain},
        {"401 with an empty body stands for authentication required",
         {{"fault", "empty-error-body"}, {"status", 401}},
         [&](const char *name) {
             // The same call as in the row above with 401 in place of 500: here the status alone,
             // with no envelope to read, selects the exception type.
             Expect<AuthenticationRequiredException>([&] { WaitFor(m_api->GetSpots(Demo::HomeDesign)); },
                                                     name);
         },
         OneOnMain},
        {"non-JSON body",
         {{"fault", "non-json-error-body"}, {"status", 502}},
         [&](const char *name) {
             // A body that is not JSON is handled like an empty one, so 502 yields the status
             // message and none of the body's text.
             const auto e =
                 Expect<ApiErrorException>([&] { WaitFor(m_api->GetMessages(Demo::HomeDesign)); }, name);
             EXPECT_EQ(e.Error().Status, 502) << name;
             EXPECT_STREQ(e.what(), "The service answered with status 502 (Bad Gateway).") << name;
         },
         OneOnMain},
        {"non-JSON body on a success status gives no data",
         {{"fault", "non-json-error-body"}, {"status", 200}},
         [&](const char *name) {
             // On status 200 an unreadable body is no error for CurrentAccount, which returns a
             // reply without Data. PrepareUrlForSso and UploadBundle throw instead. Three
             // operations run in this row, and its record is left unchecked.
             const auto reply = WaitFor(m_api->CurrentAccount());
             EXPECT_FALSE(reply.Data) << name;
             Expect<BrivanApplicationException>([&] { WaitFor(m_api->PrepareUrlForSso("x")); }, name);
             Expect<BrivanApplicationException>(
                 [&] { WaitFor(m_api->UploadBundle(Upload(), WriteArchive("zip"))); }, name);
         },
         nullptr},
        {"500 with an envelope",
         {{"fault", "server-error"}},
         [&](const char *name) {
             // Here the message is the envelope's, in contrast to the empty 500 above, whose
             // message had to be made from the status.
             const auto e =
                 Expect<ApiErrorException>([&] { WaitFor(m_api->GetDesign(Demo::HomeDesign)); }, name);
             EXPECT_STREQ(e.what(), "Something went wrong on our side") << name;
             EXPECT_EQ(e.Error().Status, 500) << name;
         },
         OneOnMain},
        {"redirect to another origin",
         {{"fault", "redirect-other-origin"}},
         [&](const char *name) {
             // The refused redirect surfaces as a network failure rather than a service error. The
             // check looks just for the word "redirect", so the rest of the message may change.
             const auto e = Expect<brivan::NetworkException>([&] { WaitFor(m_api->CurrentAccount()); }, name);
             EXPECT_NE(std::string(e.what()).find("redirect"), std::string::npos) << name << ": " << e.what();
         },
         [](const std::vector<RecordedRequest> &sent, const char *name) {
             // Nothing, and so no token, reached the other origin.
             ASSERT_EQ(sent.size(), 1u) << name;
             EXPECT_EQ(sent[0].Listener, "main") << name;
         }},
        {"redirect within the origin is followed with the token",
         {{"fault", "redirect-same-origin"}},
         [&](const char *name) {
             EXPECT_EQ(WaitFor(m_api->CurrentAccount()).RequireData().Id, Demo::UserId) << name;
         },
         [&](const std::vector<RecordedRequest> &sent, const char *name) {
             // Qt may send the first GET again on a fresh connection when a pooled one was closed
             // under it; the redirect itself is followed exactly once, last, with the token.
             ASSERT_GE(sent.size(), 2u) << name;
             // Checks all requests but the last, which must be the redirected one. With three
             // sent, i takes 0 and 1. Writing i + 1 < size() also avoids subtracting from an
             // unsigned size.
             for (std::size_t i = 0; i + 1 < sent.size(); ++i) {
                 EXPECT_EQ(sent[i].Target, "/api/v1/account") << name;
             }
             EXPECT_EQ(sent.back().Target, "/_moved/api/v1/account") << name;
             EXPECT_EQ(sent.back().Header("Authorization"), Bearer()) << name;
         }},
        {"dropped connection",
         {{"fault", "drop-connection"}},
         [&](const char *name) {
             Expect<brivan::NetworkException>([&] { WaitFor(m_api->ListProjects()); }, name);
         },
         [](const std::vector<RecordedRequest> &sent, const char *name) {
             // The count is a lower bound because a GET may be sent again after its connection
             // closes, as in the redirect row. Whatever the number, each request must have gone to
             // the main listener.
             EXPECT_GE(sent.size(), 1u) << name;
             for (const RecordedRequest &request : sent) {
                 EXPECT_EQ(request.Listener, "main") << name;
             }
         }},
        {"reply cut in half",
         {{"fault", "cut-reply"}},
         [&](const char *name) {
             // A reply that starts but ends early counts as a network failure too, not as an
             // answer with missing data.
             Expect<brivan::NetworkException>([&] { WaitFor(m_api->ListProjects()); }, name);
         },
         nullptr},
        {"expired token",
         {{"action", "expire-tokens"}},
         [&](const char *name) {
             Expect<AuthenticationRequiredException>([&] { WaitFor(m_api->CurrentAccount()); }, name);
         },
         OneOnMain},
    };
    for (const Case &c : cases) {
        Run(c);
    }
}

TEST_F(FailuresRoadTest, ASilentServiceEndsInATimeOut) {
    // A separate connector with a limit of 400 ms meets an answer held back for 5000 ms, so the
    // client's limit runs out first. The fixture's own connector would wait up to 100 seconds.
    const auto api = MakeConnector(std::chrono::milliseconds(400));
    api->SetAuthProvider(m_provider);
    m_cloud.Control({{"fault", "slow"}, {"ms", 5000}});
    const auto e = Expect<brivan::NetworkException>([&] { WaitFor(api->CurrentAccount()); }, "slow");
    EXPECT_NE(std::string(e.what()).find("did not answer"), std::string::npos) << e.what();
}

TEST_F(FailuresRoadTest, AStopMidUploadAbortsTheRequestInFlight) {
    // The delay is tied to the upload path and lasts 20 seconds, far beyond the 3 seconds allowed
    // for the wait below. An exception within that time therefore comes from the stop and not from
    // a late answer.
    m_cloud.Control({{"fault", "slow"}, {"ms", 20000}, {"path", "/api/v1/bundles/upload"}});
    const std::size_t mark = m_cloud.Mark();
    std::stop_source stop;
    auto upload = m_api->UploadBundle(Upload(), WriteArchive(QByteArray(256 * 1024, 'z')), stop.get_token());
    // The stop must hit a request already under way, so the test waits until the service has
    // recorded it. Stopping earlier would exercise the other case, the one tested below with a
    // token that is stopped from the start.
    ASSERT_TRUE(WaitUntil([&] { return m_cloud.Since(mark).size() == 1; }))
        << "the upload reached the service";
    stop.request_stop();
    EXPECT_THROW(WaitFor(std::move(upload), std::chrono::seconds(3)), brivan::OperationCanceledException);

    std::stop_source early;
    early.request_stop();
    const std::size_t before = m_cloud.Mark();
    EXPECT_THROW(WaitFor(m_api->UploadBundle(Upload(), WriteArchive("zip"), early.get_token())),
                 brivan::OperationCanceledException);
    EXPECT_TRUE(m_cloud.Since(before).empty()) << "a stop asked before sending sends nothing";
}

TEST_F(FailuresRoadTest, WithoutATokenSourceNothingIsSentWhereATokenIsNeeded) {
    const auto api = MakeConnector();
    // Calls that must fail on the client's side: with no provider set, each throws before anything
    // reaches the service. The names label the failures.
    const struct {
        const char *name;
        std::function<void()> call;
    } refused[] = {
        {"GET", [&] { WaitFor(api->CurrentAccount()); }},
        {"DELETE", [&] { WaitFor(api->DeleteInvite(Demo::GuestInvite)); }},
        {"CreateProject",
         [&] {
             WaitFor(api->CreateProject({"P", "web", "1x", {}}));
         }},
        {"SendMessage", [&] { WaitFor(api->SendMessage(Demo::FirstSpot, "x")); }},
        {"UploadBundle", [&] { WaitFor(api->UploadBundle(Upload(), WriteArchive("zip"))); }},
    };
    for (const auto &c : refused) {
        const std::size_t mark = m_cloud.Mark();
        Expect<AuthenticationRequiredException>(c.call, c.name);
        EXPECT_TRUE(m_cloud.Since(mark).empty()) << c.name;
    }
    // Passing false gives a provider that holds a token but reports itself signed out. The
    // connector must respect that state and not just the presence of a provider.
    api->SetAuthProvider(std::make_shared<StaticAuthProvider>(m_token, false));
    Expect<AuthenticationRequiredException>([&] { WaitFor(api->CurrentAccount()); },
                                            "a source that is signed out");
    // ProjectInvite behaves differently from the calls above: the request does go out, without an
    // Authorization header, and the exception follows it. OnlyRequest confirms the single request
    // and returns it for the header check.
    const RecordedRequest invite = OnlyRequest(
        [&] {
            Expect<AuthenticationRequiredException>(
                [&] { WaitFor(api->ProjectInvite(Demo::IosProject, {"a@b.example"})); }, "POST");
        },
        "POST without a signed-in source");
    EXPECT_FALSE(invite.HasHeader("Authorization")) << "a POST goes without the token";
}

TEST_F(FailuresRoadTest, ATokenThatCouldEndItsHeaderIsNeverSent) {
    // CR and LF end a header line in HTTP, so a token holding either could add lines of its own to
    // the request. The three values cover the pair, LF alone and CR alone; in each case the call
    // must throw and the record stay empty.
    for (const char *access : {"abc\r\nX-Injected: 1", "abc\ndef", "abc\rdef"}) {
        UserToken token = m_token;
        token.AccessToken = QString::fromLatin1(access);
        m_api->SetAuthProvider(std::make_shared<StaticAuthProvider>(token));
        const std::size_t mark = m_cloud.Mark();
        Expect<BrivanApplicationException>([&] { WaitFor(m_api->CurrentAccount()); }, access);
        EXPECT_TRUE(m_cloud.Since(mark).empty()) << access;
    }
    UserToken typeless = m_token;
    // The token type is written into the same header as the token, so it is held to the same rule.
    // This time a POST is used, where the loop above used a GET.
    typeless.TokenType = QStringLiteral("Bearer\r\nX: y");
    m_api->SetAuthProvider(std::make_shared<StaticAuthProvider>(typeless));
    const std::size_t mark = m_cloud.Mark();
    Expect<BrivanApplicationException>(
        [&] {
            WaitFor(m_api->CreateProject({"P", "web", "1x", {}}));
        },
        "type");
    EXPECT_TRUE(m_cloud.Since(mark).empty());
}

TEST_F(FailuresRoadTest, RequestsShareNoHeadersAndCarryNoCookies) {
    // A second user's connector working at the same time as the first.
    auto other = MakeConnector();
    const UserToken second = WaitFor(other->Authorize(Demo::Email, Demo::Password)).RequireData();
    other->SetAuthProvider(std::make_shared<StaticAuthProvider>(second));
    const std::size_t mark = m_cloud.Mark();
    // All three calls are started before the first is awaited, so requests of both connectors
    // overlap. A header stored in shared state could then slip from one user's request into the
    // other's.
    auto first = m_api->ListProjects();
    auto parallel = other->ListProjects();
    auto again = m_api->CurrentAccount();
    WaitFor(std::move(first));
    WaitFor(std::move(parallel));
    WaitFor(std::move(again));
    // The first connector's source changes: its next request carries the new token only.
    m_api->SetAuthProvider(std::make_shared<StaticAuthProvider>(second));
    WaitFor(m_api->CurrentAccount());

    const std::vector<RecordedRequest> sent = m_cloud.Since(mark);
    ASSERT_EQ(sent.size(), 4u);
    int firstTokens = 0;
    for (const RecordedRequest &request : sent) {
        EXPECT_FALSE(request.HasHeader("Cookie")) << request.Target.toStdString();
        firstTokens += request.Header("Authorization") == Bearer() ? 1 : 0;
    }
    // Of the four requests, two carry the first token: ListProjects and CurrentAccount on m_api.
    // The other connector's call and the last one carry the second. Bearer() still yields the
    // first token, because changing the provider leaves m_token alone. The count relies on the two
    // sign-ins giving different tokens.
    EXPECT_EQ(firstTokens, 2);
    // The request after the provider change is last in the record, since the three before it had
    // been awaited.
    EXPECT_EQ(sent.back().Header("Authorization"), "Bearer " + second.AccessToken.toUtf8());
}

} // namespace
} // namespace brivan::client::test
