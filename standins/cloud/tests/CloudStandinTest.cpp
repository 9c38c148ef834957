/*
 * Tests the cloud program from outside, with raw HTTP requests and command-line runs, and checks
 * statuses, headers and JSON bodies. Each test works on the fixture's own CloudProcess; those that
 * need an account call SignIn first and turn its token into a header with Bearer. Several tests
 * depend on the order of their requests, because tokens are used up or expired and faults are
 * switched on and off between them.
 */
#include "CloudHarness.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace brivan::test {
namespace {

using Json = nlohmann::ordered_json;
using HeaderList = QList<QPair<QByteArray, QByteArray>>;

const HeaderList JsonType{{"Content-Type", "application/json"}};

// Builds the grant the server accepts by default; a test replaces one value to get a request that
// is wrong in just that respect. The keys are in camel case, which the password grant requires.
QByteArray PasswordGrant(const char *password = "brivan-demo", const char *secret = "demo-desk-secret") {
    return QByteArray::fromStdString(Json{
        {"username", "demo@brivan.example"},
        {"password", password},
        {"grantType", "password"},
        {"clientId", "brivan"},
        {"clientSecret", secret}}.dump());
}

class CloudStandinTest : public ::testing::Test {
protected:
    // Returns the "data" member of the reply, from which the tests take accessToken and
    // refreshToken. A failed EXPECT does not stop the test, so after a failed sign-in the later
    // checks fail too.
    Json SignIn() {
        const RawReply reply = m_cloud.Raw("POST", "/api/oauth/token", JsonType, PasswordGrant());
        EXPECT_EQ(reply.Status, 200);
        return reply.Json()["data"];
    }
    HeaderList Bearer(const Json &token) {
        return {{"Authorization",
                 "Bearer " + QByteArray::fromStdString(token["accessToken"].get<std::string>())}};
    }

    // GoogleTest constructs a new fixture for each test, so this object is not shared between
    // tests.
    CloudProcess m_cloud;
};

TEST_F(CloudStandinTest, PrintsTheDemoLoginAndRefusesUnknownArguments) {
    const auto [code, output] = CloudProcess::RunToEnd({QStringLiteral("--print-demo-login")});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(output, "user demo@brivan.example\npassword brivan-demo\n");
    const auto changed = CloudProcess::RunToEnd(
        {QStringLiteral("--print-demo-login"), QStringLiteral("--demo-password"), QStringLiteral("other")});
    // Compares the end of the output alone: the password has to change here, and the user line was
    // checked above.
    EXPECT_TRUE(changed.second.endsWith("password other\n"));
    // 70000 is above the largest TCP port, 65535. Status 2 is what Refuse ends with, and differs
    // from the 1 that main returns for a failure at start.
    EXPECT_EQ(CloudProcess::RunToEnd({QStringLiteral("--port"), QStringLiteral("70000")}).first, 2);
    EXPECT_EQ(CloudProcess::RunToEnd({QStringLiteral("stray")}).first, 2);
}

TEST_F(CloudStandinTest, SignInChecksTheShapeOfEachGrant) {
    const Json token = SignIn();
    EXPECT_EQ(token["tokenType"], "Bearer");
    // Each row changes one thing about a grant and names the status and error code expected. The
    // two grants use different spellings: camel case for the password, snake case for the refresh.
    // Either one in the other's spelling is an unsupported_grant_type, while a body with missing
    // members or no JSON at all is a bad_request.
    const struct {
        const char *name;
        QByteArray body;
        int status;
        const char *code;
    } cases[] = {
        {"wrong password", PasswordGrant("nope"), 400, "invalid_grant"},
        {"wrong client secret", PasswordGrant("brivan-demo", "other"), 400, "invalid_client"},
        {"password grant in snake case",
         R"({"username":"demo@brivan.example","password":"brivan-demo","grant_type":"password","client_id":"brivan","client_secret":"demo-desk-secret"})",
         400, "unsupported_grant_type"},
        {"refresh grant in camel case",
         "{\"refreshToken\":\"" + QByteArray::fromStdString(token["refreshToken"].get<std::string>()) +
             "\",\"grantType\":\"refresh_token\",\"clientId\":\"brivan\",\"clientSecret\":\"demo-desk-"
             "secret\"}",
         400, "unsupported_grant_type"},
        {"refresh grant without the client", R"({"refresh_token":"x","grant_type":"refresh_token"})", 400,
         "bad_request"},
        {"not JSON", "username=demo", 400, "bad_request"},
    };
    for (const auto &c : cases) {
        const RawReply reply = m_cloud.Raw("POST", "/api/oauth/token", JsonType, c.body);
        EXPECT_EQ(reply.Status, c.status) << c.name;
        EXPECT_EQ(reply.Json()["code"], c.code) << c.name;
        EXPECT_EQ(reply.Json()["status"], c.status) << c.name << ": the envelope repeats the status";
    }
    // Carries the same refresh token as the refused camel-case row above, so the 200 that follows
    // also shows that a refused grant does not use the token up.
    const QByteArray refresh =
        "{\"refresh_token\":\"" + QByteArray::fromStdString(token["refreshToken"].get<std::string>()) +
        "\",\"grant_type\":\"refresh_token\",\"client_id\":\"brivan\",\"client_secret\":"
        "\"demo-desk-secret\"}";
    EXPECT_EQ(m_cloud.Raw("POST", "/api/oauth/token", JsonType, refresh).Status, 200);
    EXPECT_EQ(m_cloud.Raw("POST", "/api/oauth/token", JsonType, refresh).Status, 400)
        << "a refresh token works once";
}

TEST_F(CloudStandinTest, TheApiNeedsAValidTokenThatExpires) {
    EXPECT_EQ(m_cloud.Raw("GET", "/api/v1/account").Status, 401);
    // A made-up token gets the same answer as no token at all.
    EXPECT_EQ(m_cloud.Raw("GET", "/api/v1/account", {{"Authorization", "Bearer forged"}}).Status, 401);
    const Json token = SignIn();
    const RawReply account = m_cloud.Raw("GET", "/api/v1/account", Bearer(token));
    EXPECT_EQ(account.Status, 200);
    EXPECT_EQ(account.Json()["data"]["email"], "demo@brivan.example");
    EXPECT_FALSE(account.Header("Set-Cookie").isEmpty()) << "a cookie a careless client would carry";
    m_cloud.Control({{"action", "expire-tokens"}});
    // Sends the very token that was accepted above, so the 401 can come from nothing but the
    // expiry.
    EXPECT_EQ(m_cloud.Raw("GET", "/api/v1/account", Bearer(token)).Status, 401);
}

TEST_F(CloudStandinTest, ServesTheLatestReleaseAndItsPackageWithSignature) {
    // The folder has to exist before the files are opened, since QFile does not create missing
    // folders.
    QDir().mkpath(m_cloud.PackagesFolder());
    for (const char *name : {"Brivan-1.0.1.0.pkg", "Brivan-1.0.1.0.pkg.sig"}) {
        QFile file(m_cloud.PackagesFolder() + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("content of ") + name);
    }
    const QByteArray query =
        "/v0.1/public/sdk/apps/brivan-demo-app/distribution_groups/public/releases/latest";
    const HeaderList headers{{"Accept", "application/json"}, {"X-API-Token", "demo-release-token"}};
    const RawReply release = m_cloud.Raw("GET", query, headers);
    ASSERT_EQ(release.Status, 200);
    const Json json = release.Json();
    for (const char *member : {"app_display_name", "version", "bundle_identifier", "uploaded_at",
                               "download_url", "install_url", "mandatory_update", "release_notes"}) {
        EXPECT_TRUE(json.contains(member)) << member;
    }
    EXPECT_EQ(json["version"], "1.0.1.0");
    const QByteArray install = QByteArray::fromStdString(json["install_url"].get<std::string>());
    // An ASSERT, because the next step cuts the base address off by its length; with another
    // prefix the remaining path would be meaningless.
    ASSERT_TRUE(install.startsWith(m_cloud.BaseUrl().toUtf8())) << install.toStdString();
    const QByteArray path = install.mid(m_cloud.BaseUrl().size());
    EXPECT_EQ(m_cloud.Raw("GET", path).Body, "content of Brivan-1.0.1.0.pkg");
    // The signature is found by adding ".sig" to the address of the package; the release JSON is
    // not asked for a separate link.
    EXPECT_EQ(m_cloud.Raw("GET", path + ".sig").Body, "content of Brivan-1.0.1.0.pkg.sig");

    // A wrong token and a missing one both give 401. The 404 for an unknown app is requested with
    // the valid headers, so the token is not what stops it.
    EXPECT_EQ(m_cloud.Raw("GET", query, {{"X-API-Token", "wrong"}}).Status, 401);
    EXPECT_EQ(m_cloud.Raw("GET", query).Status, 401);
    EXPECT_EQ(
        m_cloud.Raw("GET", "/v0.1/public/sdk/apps/other/distribution_groups/public/releases/latest", headers)
            .Status,
        404);
    // %2F is an encoded slash: decoded, the first name is "../requests.jsonl" and would leave the
    // packages folder. Names that point outside, hidden names and missing files share the answer
    // 404, so a client cannot tell them apart.
    for (const QByteArray &target : {QByteArray("/packages/..%2Frequests.jsonl"),
                                     QByteArray("/packages/.hidden"), QByteArray("/packages/missing.pkg")}) {
        EXPECT_EQ(m_cloud.Raw("GET", target).Status, 404) << target.toStdString();
    }
}

TEST_F(CloudStandinTest, ControlRequestsAreCheckedAndNotRecorded) {
    const std::size_t mark = m_cloud.Mark();
    // The fault "slow" needs a length in "ms" that is not negative, so it appears once without one
    // and once with -1. The others are an unknown fault, an object without a known member, and
    // text that is not JSON.
    for (const char *control : {R"({"fault":"no-such-fault"})", R"({"fault":"slow"})",
                                R"({"fault":"slow","ms":-1})", R"({"nothing":1})", "garbage"}) {
        EXPECT_EQ(m_cloud.Raw("POST", "/_standin/control", JsonType, control).Status, 400) << control;
    }
    EXPECT_TRUE(m_cloud.Since(mark).empty());
    m_cloud.Control({{"fault", "server-error"}, {"path", "/api/v1/account"}});
    // No token is sent here, yet the answer is 500 and not 401: the fault takes effect ahead of
    // the token check.
    EXPECT_EQ(m_cloud.Raw("GET", "/api/v1/account").Status, 500);
    EXPECT_EQ(m_cloud.Raw("GET", "/api/v1/projects").Status, 401) << "other paths keep their answers";
    m_cloud.ClearFaults();
    EXPECT_EQ(m_cloud.Raw("GET", "/api/v1/account").Status, 401);
    // The three are the requests for account (500), projects (401) and account again (401). The
    // control requests in between, accepted or refused, do not count.
    EXPECT_EQ(m_cloud.Since(mark).size(), 3u);
}

TEST_F(CloudStandinTest, RefusesMalformedUploadsAndServesTheFilesOfDesigns) {
    const Json token = SignIn();
    HeaderList headers = Bearer(token);
    // The boundary is "b", so a well-formed body has "--b" before each part and "--b--" at its
    // end.
    headers.append({QByteArray("Content-Type"), QByteArray("multipart/form-data; boundary=b")});
    // The first body stops without the closing boundary, the second has no blank line between the
    // part's headers and its content, and the third holds no boundary at all.
    for (const QByteArray &body :
         {QByteArray("--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.zip\"\r\n\r\nzip"),
          QByteArray("--b\r\nContent-Disposition: form-data; name=\"file\"\r\nno blank line\r\n--b--\r\n"),
          QByteArray("not multipart at all")}) {
        EXPECT_EQ(m_cloud.Raw("POST", "/api/v1/bundles/upload", headers, body).Status, 400)
            << body.toStdString();
    }
    // Sent without an Authorization header: pictures of designs are served to callers that are not
    // signed in.
    const RawReply picture = m_cloud.Raw("GET", "/files/5d1a000000000000000000b1/bundle/preview.png");
    EXPECT_EQ(picture.Status, 200);
    // A PNG file starts with the byte 0x89 followed by the letters PNG. The escape ends after 89
    // because P is not a hexadecimal digit.
    EXPECT_TRUE(picture.Body.startsWith("\x89PNG"));
    // Decoded, the name climbs two folders up from the bundle, so it has to be refused like a file
    // that does not exist.
    EXPECT_EQ(m_cloud.Raw("GET", "/files/5d1a000000000000000000b1/bundle/..%2F..%2Fdemo.json").Status, 404);
    EXPECT_EQ(m_cloud.Raw("GET", "/files/unknown/bundle/preview.png").Status, 404);
}

TEST_F(CloudStandinTest, ASignInLinkOpensOnlyThisSitesPagesOnce) {
    const Json token = SignIn();
    const RawReply auths = m_cloud.Raw("POST", "/api/v1/auths", Bearer(token) + JsonType, "{}");
    // This token comes from its own request and goes into the path of the link; it is separate
    // from the access token in the header.
    const QByteArray sso = QByteArray::fromStdString(auths.Json()["data"]["token"].get<std::string>());
    // The whole address is percent-encoded, since a bare "#" would begin the fragment of the outer
    // address and cut "#!/projects/p1" off the url parameter.
    const QByteArray page = QUrl::toPercentEncoding(m_cloud.BaseUrl() + QStringLiteral("/app#!/projects/p1"));
    // A page on another host is refused before the token is spent, so the order of these three
    // requests matters: refused, opened, refused as used.
    EXPECT_EQ(
        m_cloud.Raw("GET", "/auth/" + sso + "?url=" + QUrl::toPercentEncoding("https://elsewhere.example/"))
            .Status,
        403);
    const RawReply opened = m_cloud.Raw("GET", "/auth/" + sso + "?url=" + page);
    EXPECT_EQ(opened.Status, 302) << "the refused attempt above did not use the token up";
    EXPECT_EQ(opened.Header("Location"), (m_cloud.BaseUrl() + QStringLiteral("/app#!/projects/p1")).toUtf8());
    EXPECT_EQ(m_cloud.Raw("GET", "/auth/" + sso + "?url=" + page).Status, 403) << "once";
}

} // namespace
} // namespace brivan::test
