#include "CloudFixture.h"

#include "services/AuthorizationService.h"
#include "services/DefaultTokenProvider.h"
#include "services/ProjectService.h"

namespace brivan::client::test {
namespace {

// The authorization service with the real web API client against cloud-standin. Its token store
// keeps the token in memory and reads the time from a clock the test can move on.
class AuthorizationRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_api = std::make_shared<ApiConnector>(ApiClientSettings{m_cloud.BaseUrl(), StandinClient(), {}});
        m_store = std::make_shared<DefaultTokenProvider>(
            [this] { return QDateTime::currentDateTimeUtc().addSecs(m_clockAhead); });
        m_service = std::make_shared<AuthorizationService>(m_api, m_store);
        WaitFor(m_service->Authorize(Demo::Email, Demo::Password));
    }

    // Every token the stand-in gave out is now refused, and the store's clock is past its expiry.
    void ExpireTokens() {
        m_cloud.Control({{"action", "expire-tokens"}});
        m_clockAhead = 2 * 3600;
    }

    std::vector<RecordedRequest> Refreshes(std::size_t mark) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest &request : m_cloud.Since(mark)) {
            if (request.Target == "/api/oauth/token") {
                found.push_back(request);
            }
        }
        return found;
    }

    CloudProcess m_cloud;
    std::shared_ptr<ApiConnector> m_api;
    std::shared_ptr<DefaultTokenProvider> m_store;
    std::shared_ptr<AuthorizationService> m_service;
    qint64 m_clockAhead = 0;
};

TEST_F(AuthorizationRoadTest, ASignedInServiceIsTheClientsTokenSource) {
    EXPECT_TRUE(m_service->IsAuthorized());
    const std::size_t mark = m_cloud.Mark();
    const Account account = WaitFor(m_service->Current());
    EXPECT_EQ(account.Id, Demo::UserId);
    const std::vector<RecordedRequest> sent = m_cloud.Since(mark);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer " + m_store->AccessToken().toUtf8());

    m_service->Logout();
    EXPECT_FALSE(m_service->IsAuthorized());
    const std::size_t afterLogout = m_cloud.Mark();
    EXPECT_THROW(WaitFor(m_service->Current()), AuthenticationRequiredException);
    EXPECT_EQ(m_cloud.Mark(), afterLogout) << "nothing is sent once signed out";
}

TEST_F(AuthorizationRoadTest, AnExpiredTokenIsRefreshedOnceForTwoRequestsAtOnce) {
    const QString oldToken = m_store->AccessToken();
    const QString oldRefresh = m_store->RefreshToken();
    ExpireTokens();
    ProjectService projects(m_api);
    const std::size_t mark = m_cloud.Mark();

    QCoro::Task<Account> account = m_service->Current();
    QCoro::Task<std::vector<ProjectInfo>> list = projects.GetAll();
    EXPECT_EQ(WaitFor(std::move(account)).Id, Demo::UserId);
    EXPECT_FALSE(WaitFor(std::move(list)).empty());

    const std::vector<RecordedRequest> refreshes = Refreshes(mark);
    ASSERT_EQ(refreshes.size(), 1u);
    const Json body = Json::parse(refreshes[0].Body.toStdString());
    EXPECT_EQ(body["grant_type"], "refresh_token");
    EXPECT_EQ(body["refresh_token"], oldRefresh.toStdString());
    EXPECT_FALSE(refreshes[0].HasHeader("Authorization"));

    const QByteArray bearer = "Bearer " + m_store->AccessToken().toUtf8();
    EXPECT_NE(m_store->AccessToken(), oldToken);
    int withNewToken = 0;
    for (const RecordedRequest &request : m_cloud.Since(mark)) {
        if (request.Target != "/api/oauth/token") {
            EXPECT_EQ(request.Header("Authorization"), bearer) << request.Target.toStdString();
            ++withNewToken;
        }
    }
    EXPECT_EQ(withNewToken, 2);
}

TEST_F(AuthorizationRoadTest, ARefusedRefreshKeepsTheUserSignedInWithTheExpiredToken) {
    // Someone else used the refresh token first: the stand-in takes each only once.
    WaitFor(m_api->GetAccessTokenByRefreshToken(m_store->RefreshToken()));
    const QString expired = m_store->AccessToken();
    ExpireTokens();

    try {
        WaitFor(m_service->Current());
        ADD_FAILURE() << "the refresh was accepted";
    } catch (const ApiErrorException &error) {
        EXPECT_EQ(error.Error().Error, "invalid_grant");
    }
    EXPECT_TRUE(m_service->IsAuthorized());
    EXPECT_EQ(m_store->AccessToken(), expired);

    // Signing out and in again mends it. (While signed in, the sign-in request itself carries the
    // held token, so it would try the refresh first.)
    m_service->Logout();
    WaitFor(m_service->Authorize(Demo::Email, Demo::Password));
    m_clockAhead = 0;
    EXPECT_EQ(WaitFor(m_service->Current()).Id, Demo::UserId);
}

TEST_F(AuthorizationRoadTest, ASignInReplyWithoutATokenIsRefused) {
    const QString before = m_store->AccessToken();
    int signedIn = 0;
    QObject::connect(m_service.get(), &IAuthorizationService::SignedIn, [&] { ++signedIn; });
    // A success status whose envelope carries no data.
    m_cloud.Control(
        {{"fault", "envelope-status"}, {"http", 200}, {"status", 200}, {"path", "/api/oauth/token"}});
    EXPECT_THROW(WaitFor(m_service->Authorize(Demo::Email, Demo::Password)), BrivanApplicationException);
    EXPECT_EQ(signedIn, 0);
    EXPECT_EQ(m_store->AccessToken(), before);

    ExpireTokens();
    EXPECT_THROW(WaitFor(m_service->GetToken()), BrivanApplicationException);
    EXPECT_EQ(m_store->AccessToken(), before) << "the refresh without a token is refused too";

    // Wrong password: the service's refusal, and still nothing changes.
    m_cloud.ClearFaults();
    m_clockAhead = 0;
    EXPECT_THROW(WaitFor(m_service->Authorize(Demo::Email, "wrong")), ApiErrorException);
    EXPECT_EQ(m_store->AccessToken(), before);
    EXPECT_EQ(signedIn, 0);
}

} // namespace
} // namespace brivan::client::test
