#pragma once

#include "../support/StaticAuthProvider.h"
#include "CloudHarness.h"
#include "TestWait.h"
#include "api/ApiConnector.h"

#include <gtest/gtest.h>

#include <memory>

namespace brivan::client::test {

using brivan::test::CloudProcess;
using brivan::test::RecordedRequest;
using brivan::test::WaitFor;
using Json = nlohmann::ordered_json;

// The demo data's identifiers and login.
namespace Demo {
inline const QString Email = QStringLiteral("demo@brivan.example");
inline const QString Password = QStringLiteral("brivan-demo");
inline const QString UserId = QStringLiteral("5d1a00000000000000000001");
inline const QString IosProject = QStringLiteral("5d1a000000000000000000p1");
inline const QString HomeDesign = QStringLiteral("5d1a000000000000000000b1");
inline const QString FirstSpot = QStringLiteral("5d1a000000000000000000s1");
inline const QString GuestInvite = QStringLiteral("5d1a000000000000000000i1");
inline const QString UserAgent = QStringLiteral("Brivan/1.0 (road test)");
} // namespace Demo

inline ClientCredentials StandinClient() {
    return {QStringLiteral("brivan"), QStringLiteral("demo-desk-secret")};
}

// A real cloud-standin and a connector to it, signed in as the demo user.
class CloudFixture : public ::testing::Test {
protected:
    // Authorize runs on a connector that has no provider yet, since its reply supplies the token
    // the provider is built from. If the sign-in gives no data, the ASSERT ends SetUp and
    // GoogleTest skips the test body.
    void SetUp() override {
        m_api = MakeConnector();
        const DataResponse<UserToken> signIn = WaitFor(m_api->Authorize(Demo::Email, Demo::Password));
        ASSERT_TRUE(signIn.Data) << "the demo user signs in";
        m_token = *signIn.Data;
        m_provider = std::make_shared<StaticAuthProvider>(m_token);
        m_api->SetAuthProvider(m_provider);
    }

    std::unique_ptr<ApiConnector>
    MakeConnector(std::chrono::milliseconds timeout = std::chrono::seconds(100)) {
        auto api =
            std::make_unique<ApiConnector>(ApiClientSettings{m_cloud.BaseUrl(), StandinClient(), timeout});
        api->SetUserAgent(Demo::UserAgent);
        return api;
    }

    QByteArray Bearer() const { return "Bearer " + m_token.AccessToken.toUtf8(); }

    // The one request that the call sent.
    template <typename Call> RecordedRequest OnlyRequest(Call call, const char *name) {
        const std::size_t mark = m_cloud.Mark();
        call();
        const std::vector<RecordedRequest> sent = m_cloud.Since(mark);
        // EXPECT, because GoogleTest's ASSERT macros need a function returning void. With nothing
        // sent, the caller gets a default RecordedRequest.
        EXPECT_EQ(sent.size(), 1u) << name;
        return sent.empty() ? RecordedRequest{} : sent.back();
    }

    // Declared before m_api, so it is destroyed after the connector that talks to it.
    CloudProcess m_cloud;
    std::unique_ptr<ApiConnector> m_api;
    std::shared_ptr<StaticAuthProvider> m_provider;
    UserToken m_token;
};

} // namespace brivan::client::test
