/*
 * Drives AuthorizationService through a mocked API client and a fake token store: sign-in,
 * sign-out, the refresh of an expired token and the races between them. The race tests hold the
 * refresh reply behind a gate, act while the refresh is on its way, then complete the gate and
 * check what the callers receive and what the store holds. The remaining tests cover the expiry
 * rule of DefaultTokenProvider under a fixed clock and a service that is built without a store.
 */
#include "support/FakeTokenProvider.h"
#include "support/MockApiConnector.h"

#include "TestWait.h"
#include "core/Completion.h"
#include "services/AuthorizationService.h"
#include "services/DefaultTokenProvider.h"

#include <gtest/gtest.h>

namespace brivan::client::test {
namespace {

using brivan::test::WaitFor;
using ::testing::_;
using ::testing::Eq;
using ::testing::NiceMock;
using ::testing::SaveArg;

// A refresh answer that the test lets through when it chooses.
QCoro::Task<DataResponse<UserToken>> WhenReleased(std::shared_ptr<Completion<bool>> gate, UserToken token) {
    // The coroutine stays suspended here until the test completes the gate. Gate and token are
    // taken by value, so they live in the coroutine and not in the caller's scope.
    co_await gate->Wait();
    DataResponse<UserToken> reply;
    reply.Data = std::move(token);
    co_return reply;
}

QCoro::Task<DataResponse<UserToken>> FailsWhenReleased(std::shared_ptr<Completion<bool>> gate,
                                                       std::exception_ptr error) {
    // The co_await makes this a coroutine, so the exception ends up in the task and reaches
    // whoever awaits it, rather than leaving the call itself.
    co_await gate->Wait();
    std::rethrow_exception(error);
}

class AuthorizationServiceTest : public ::testing::Test {
protected:
    // The recorded senders let a test check both how often a signal was raised and that it carries
    // the service itself.
    void SetUp() override {
        m_service = std::make_shared<AuthorizationService>(m_api, m_store);
        QObject::connect(m_service.get(), &IAuthorizationService::SignedIn,
                         [this](IAuthorizationService *sender) { m_signedIn.push_back(sender); });
        QObject::connect(m_service.get(), &IAuthorizationService::SignedOut,
                         [this](IAuthorizationService *sender) { m_signedOut.push_back(sender); });
    }

    // Writes the store's fields directly instead of calling Save, so that Saves counts only what
    // the service stores.
    void SignedInWith(const UserToken &token, bool expired) {
        m_store->Token = token;
        m_store->Expired = expired;
    }

    std::shared_ptr<NiceMock<MockApiConnector>> m_api = std::make_shared<NiceMock<MockApiConnector>>();
    std::shared_ptr<FakeTokenProvider> m_store = std::make_shared<FakeTokenProvider>();
    std::shared_ptr<AuthorizationService> m_service;
    std::vector<IAuthorizationService *> m_signedIn;
    std::vector<IAuthorizationService *> m_signedOut;
};

TEST_F(AuthorizationServiceTest, SignInStoresTheTokenAndHandsTheClientAProviderThatDoesNotKeepTheService) {
    const UserToken issued = MakeToken("access-1");
    std::shared_ptr<IAuthProvider> handed;
    EXPECT_CALL(*m_api, Authorize(Eq("ann@example.com"), Eq("pw"))).WillOnce([&] { return Reply(issued); });
    // Keeps the provider that the service gives to the client at sign-in, so the test can use it
    // as the client would.
    EXPECT_CALL(*m_api, SetAuthProvider(_)).WillOnce(SaveArg<0>(&handed));

    WaitFor(m_service->Authorize("ann@example.com", "pw"));

    ASSERT_TRUE(m_store->Token);
    EXPECT_EQ(m_store->Token->AccessToken, "access-1");
    ASSERT_EQ(m_signedIn.size(), 1u);
    EXPECT_EQ(m_signedIn[0], m_service.get()) << "the sender is the service";
    ASSERT_TRUE(handed);
    EXPECT_TRUE(handed->IsAuthorized());
    EXPECT_EQ(WaitFor(handed->GetToken()).AccessToken, "access-1");

    // The client's provider does not keep the service: with its last owner gone, it is freed.
    const std::weak_ptr<AuthorizationService> service = m_service;
    // The test still holds the provider at this point, so the service could not be freed if the
    // provider owned it. Afterwards the provider must act as signed out rather than reach for a
    // service that is gone.
    m_service.reset();
    EXPECT_TRUE(service.expired());
    EXPECT_FALSE(handed->IsAuthorized());
    EXPECT_THROW(WaitFor(handed->GetToken()), AuthenticationRequiredException);
}

TEST_F(AuthorizationServiceTest, ASignInThatFailsOrGivesNoAccessTokenStoresNothingAndRaisesNothing) {
    struct Case {
        const char *name;
        std::function<QCoro::Task<DataResponse<UserToken>>()> reply;
    };
    // The three ways to fail: the call throws, the reply has no Data, or the token in it has an
    // empty text. The first throws an ApiErrorException, which also counts as the
    // BrivanApplicationException expected below.
    const Case cases[] = {
        {"refused", [] { return Fails<DataResponse<UserToken>>(ApiError(400, "Wrong e-mail or password")); }},
        {"no data", [] { return Ready(DataResponse<UserToken>{}); }},
        {"empty access token", [] { return Reply(MakeToken(QString())); }},
    };
    // A token is stored beforehand to show that a failed sign-in leaves the earlier session as it
    // was.
    SignedInWith(MakeToken("kept"), false);
    EXPECT_CALL(*m_api, SetAuthProvider(_)).Times(0);
    for (const Case &c : cases) {
        // Google Mock tries the newest matching expectation first, so each round uses its own
        // reply and not the used-up one of the round before.
        EXPECT_CALL(*m_api, Authorize(_, _)).WillOnce(c.reply);
        EXPECT_THROW(WaitFor(m_service->Authorize("ann@example.com", "pw")), BrivanApplicationException)
            << c.name;
        EXPECT_EQ(m_store->AccessToken(), "kept") << c.name;
        EXPECT_EQ(m_store->Saves, 0) << c.name;
        EXPECT_TRUE(m_signedIn.empty()) << c.name;
    }
}

TEST_F(AuthorizationServiceTest, WithoutAStoredTokenNoTokenIsGivenAndNothingIsSent) {
    EXPECT_CALL(*m_api, GetAccessTokenByRefreshToken(_)).Times(0);
    EXPECT_FALSE(m_service->IsAuthorized());
    EXPECT_THROW(WaitFor(m_service->GetToken()), AuthenticationRequiredException);
    // The count covers both calls above: together they load the store once.
    EXPECT_EQ(m_store->Loads, 1) << "the stored token is loaded first";
}

TEST_F(AuthorizationServiceTest, AnExpiredTokenCountsAsSignedInAndIsRefreshedBeforeUse) {
    SignedInWith(MakeToken("old", "refresh-old"), true);
    // Being signed in depends on having a token, not on its expiry; it is GetToken that trades
    // refresh-old for a new one.
    EXPECT_TRUE(m_service->IsAuthorized());
    EXPECT_CALL(*m_api, GetAccessTokenByRefreshToken(Eq("refresh-old"))).WillOnce([] {
        return Reply(MakeToken("new", "refresh-new"));
    });

    const UserToken token = WaitFor(m_service->GetToken());
    EXPECT_EQ(token.AccessToken, "new");
    EXPECT_EQ(token.RefreshToken, "refresh-new");
    EXPECT_EQ(token.TokenType, "Bearer");
    EXPECT_EQ(token.ExpiresIn, 0) << "only the three texts are handed out";
    EXPECT_FALSE(token.ExpiredAt.isValid());
    EXPECT_EQ(m_store->AccessToken(), "new");
}

TEST_F(AuthorizationServiceTest, RequestsThatFindTheTokenExpiredTogetherShareOneRefresh) {
    SignedInWith(MakeToken("old", "refresh-old"), true);
    const auto gate = std::make_shared<Completion<bool>>();
    // A single WillOnce makes a second refresh request fail the test.
    EXPECT_CALL(*m_api, GetAccessTokenByRefreshToken(Eq("refresh-old"))).WillOnce([&] {
        return WhenReleased(gate, MakeToken("new", "refresh-new"));
    });

    // QCoro tasks start running when they are called. The first call sends the refresh and stops
    // at the closed gate; the second finds that refresh on its way and joins it, so one reply
    // serves both.
    QCoro::Task<UserToken> first = m_service->GetToken();
    QCoro::Task<UserToken> second = m_service->GetToken();
    gate->Complete(true);
    EXPECT_EQ(WaitFor(std::move(first)).AccessToken, "new");
    EXPECT_EQ(WaitFor(std::move(second)).AccessToken, "new");
    EXPECT_EQ(m_store->Saves, 1);
}

TEST_F(AuthorizationServiceTest, ARefusedRefreshFailsEveryWaiterAndKeepsTheExpiredTokenForTheNextTry) {
    SignedInWith(MakeToken("old", "refresh-old"), true);
    const auto gate = std::make_shared<Completion<bool>>();
    // The answers are used in order. The first two GetToken calls share the 401, the third gets
    // the reply without data, and the fourth gets the new token, which shows that a failed refresh
    // is not remembered.
    EXPECT_CALL(*m_api, GetAccessTokenByRefreshToken(Eq("refresh-old")))
        .WillOnce([&] { return FailsWhenReleased(gate, ApiError(401, "The refresh token is not valid")); })
        .WillOnce([] { return Ready(DataResponse<UserToken>{}); })
        .WillOnce([] { return Reply(MakeToken("new")); });

    QCoro::Task<UserToken> first = m_service->GetToken();
    QCoro::Task<UserToken> second = m_service->GetToken();
    gate->Complete(true);
    EXPECT_THROW(WaitFor(std::move(first)), ApiErrorException);
    EXPECT_THROW(WaitFor(std::move(second)), ApiErrorException);
    EXPECT_TRUE(m_service->IsAuthorized()) << "the user stays signed in";
    EXPECT_EQ(m_store->AccessToken(), "old");

    // A refresh reply without a token is refused the same way.
    EXPECT_THROW(WaitFor(m_service->GetToken()), BrivanApplicationException);
    EXPECT_EQ(m_store->AccessToken(), "old");
    EXPECT_EQ(WaitFor(m_service->GetToken()).AccessToken, "new");
}

TEST_F(AuthorizationServiceTest, SignOutForgetsTheTokenAtOnceAndRaisesSignedOut) {
    SignedInWith(MakeToken("access-1"), false);
    m_service->Logout();
    // Nothing is awaited before these checks, so the token must be gone by the time Logout
    // returns.
    EXPECT_FALSE(m_service->IsAuthorized());
    EXPECT_EQ(m_store->Clears, 1);
    ASSERT_EQ(m_signedOut.size(), 1u);
    EXPECT_EQ(m_signedOut[0], m_service.get());
    EXPECT_THROW(WaitFor(m_service->GetToken()), AuthenticationRequiredException);
}

TEST_F(AuthorizationServiceTest, ARefreshThatAnswersAfterSignOutIsNotStored) {
    SignedInWith(MakeToken("old"), true);
    const auto gate = std::make_shared<Completion<bool>>();
    EXPECT_CALL(*m_api, GetAccessTokenByRefreshToken(_)).WillOnce([&] {
        return WhenReleased(gate, MakeToken("new"));
    });

    // The refresh has to be under way before the sign-out; called after it, GetToken would find no
    // token and send nothing.
    QCoro::Task<UserToken> pending = m_service->GetToken();
    m_service->Logout();
    gate->Complete(true);
    // The caller that was waiting gets neither the new token nor the old one, because the session
    // it asked for has ended.
    EXPECT_THROW(WaitFor(std::move(pending)), AuthenticationRequiredException);
    EXPECT_FALSE(m_service->IsAuthorized()) << "the user is not signed in again";
    EXPECT_EQ(m_store->Saves, 0);
}

TEST_F(AuthorizationServiceTest, ASignInWhileARefreshIsOnItsWayIsNotOverwrittenByIt) {
    SignedInWith(MakeToken("old"), true);
    const auto gate = std::make_shared<Completion<bool>>();
    EXPECT_CALL(*m_api, GetAccessTokenByRefreshToken(_)).WillOnce([&] {
        return WhenReleased(gate, MakeToken("refreshed"));
    });
    EXPECT_CALL(*m_api, Authorize(_, _)).WillOnce([] { return Reply(MakeToken("signed-in")); });

    QCoro::Task<UserToken> pending = m_service->GetToken();
    // The sign-in completes while the gate is still closed, so the refresh reply arrives last. It
    // is dropped, and the waiting caller is given the token that the store holds by then.
    WaitFor(m_service->Authorize("ann@example.com", "pw"));
    gate->Complete(true);
    EXPECT_EQ(WaitFor(std::move(pending)).AccessToken, "signed-in");
    EXPECT_EQ(m_store->AccessToken(), "signed-in");
    EXPECT_EQ(m_store->Saves, 1) << "only the sign-in's token is stored";
}

TEST_F(AuthorizationServiceTest, CurrentGivesTheSignedInAccount) {
    Account account;
    account.Id = "u1";
    account.Email = "ann@example.com";
    EXPECT_CALL(*m_api, CurrentAccount()).WillOnce([&] { return Reply(account); });
    EXPECT_EQ(WaitFor(m_service->Current()).Email, "ann@example.com");
}

TEST(DefaultTokenProviderTest, KeepsTheTokenInMemoryAndExpiresItAtItsExpiryTime) {
    const QDateTime now = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // The clock is passed in and stands still, so the boundary can be tested to the second.
    DefaultTokenProvider store([&] { return now; });
    EXPECT_FALSE(store.Exists());
    // An empty store counts as expired, so IsExpired alone does not tell a missing token from an
    // old one.
    EXPECT_TRUE(store.IsExpired());

    struct Case {
        const char *name;
        QDateTime expiredAt;
        bool expired;
    };
    // A token is good only while the clock is before its expiry. With the clock at 03:04:05 UTC,
    // 03:04:06 is still good and 03:04:05 is not. The offset case reads 05:04:05 at two hours
    // ahead, which is the same moment, so moments are compared and not clock faces. A token
    // without an expiry time counts as expired.
    const Case cases[] = {
        {"a second later", now.addSecs(1), false},
        {"the same moment", now, true},
        {"the same moment in another zone", now.toOffsetFromUtc(7200), true},
        {"a second earlier", now.addSecs(-1), true},
        {"no expiry time", QDateTime(), true},
    };
    for (const Case &c : cases) {
        UserToken token = MakeToken("a");
        token.ExpiredAt = c.expiredAt;
        // One store serves all cases, so each Save must replace the token of the case before.
        WaitFor(store.Save(token));
        EXPECT_TRUE(store.Exists()) << c.name;
        EXPECT_EQ(store.IsExpired(), c.expired) << c.name;
    }
    EXPECT_EQ(store.AccessToken(), "a");
    // There is nothing to read from elsewhere, so Load must leave the token in memory untouched.
    WaitFor(store.Load());
    EXPECT_TRUE(store.Exists());
    WaitFor(store.Clear());
    EXPECT_FALSE(store.Exists());
    EXPECT_TRUE(store.AccessToken().isEmpty());
}

TEST(AuthorizationServiceDefaultsTest, WithoutATokenStoreTheTokenLastsForThisRunInMemory) {
    auto api = std::make_shared<NiceMock<MockApiConnector>>();
    // A null store is a valid argument: the service then keeps the token by its own means, and the
    // sign-in below can be read back.
    const auto service = std::make_shared<AuthorizationService>(api, nullptr);
    EXPECT_CALL(*api, Authorize(_, _)).WillOnce([] { return Reply(MakeToken("access-1")); });
    WaitFor(service->Authorize("ann@example.com", "pw"));
    EXPECT_TRUE(service->IsAuthorized());
    EXPECT_EQ(WaitFor(service->GetToken()).AccessToken, "access-1");
}

} // namespace
} // namespace brivan::client::test
