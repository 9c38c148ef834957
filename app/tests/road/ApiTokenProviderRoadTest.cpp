#include "storage/ApiTokenProvider.h"

#include "vault/CredentialVault.h"
#include "vault/SecretServiceVault.h"

#include "TestWait.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace brivan::app {
namespace {

using brivan::test::WaitFor;

// secret-tool, the Secret Service's own command-line client.
QByteArray SecretTool(const QStringList &arguments, const QByteArray &input = {}) {
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    EXPECT_TRUE(tool.waitForStarted()) << "secret-tool: " << tool.errorString().toStdString();
    tool.write(input);
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

// The token store in the Secret Service that scripts/test starts, as two runs of the application use
// it, and as another client of the session sees it.
TEST(ApiTokenProviderRoadTest, ASignInSurvivesTheRunInTheSecretServiceUntilSignOut) {
    const QString app = QStringLiteral("BrivanRoad.TokenStore.%1").arg(QCoreApplication::applicationPid());
    const auto vault = platform::OpenCredentialVault();
    ASSERT_NE(dynamic_cast<platform::SecretServiceVault *>(vault.get()), nullptr)
        << "no Secret Service answers on the session bus: run the road tests through scripts/test";

    client::UserToken token;
    token.AccessToken = QStringLiteral("eyJ.road-ключ");
    token.ExpiresIn = 3600;
    token.ExpiredAt = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::UTC);
    token.RefreshToken = QStringLiteral("road-refresh");
    token.TokenType = QStringLiteral("Bearer");
    {
        ApiTokenProvider first(vault, app);
        WaitFor(first.Load());
        EXPECT_FALSE(first.Exists());
        WaitFor(first.Save(token));
    }
    EXPECT_EQ(
        QString::fromUtf8(SecretTool({"lookup", "resource", app, "username", "accessToken"})).toStdString(),
        R"({"AccessToken":"eyJ.road-ключ","ExpiresIn":3600,"ExpiredAt":"2030-01-02T03:04:05Z",)"
        R"("RefreshToken":"road-refresh","TokenType":"Bearer"})");

    // A later run, through a vault of its own.
    ApiTokenProvider later(platform::OpenCredentialVault(), app);
    WaitFor(later.Load());
    ASSERT_TRUE(later.Exists());
    EXPECT_EQ(later.AccessToken(), token.AccessToken);
    EXPECT_EQ(later.RefreshToken(), "road-refresh");
    WaitFor(later.Clear());
    EXPECT_TRUE(SecretTool({"search", "--all", "resource", app}).isEmpty());

    // An entry that another program left, not a token: no token, and the next sign-in replaces it.
    SecretTool({"store", "--label=broken", "xdg:schema", "io.brivan.Credential", "resource", app, "username",
                "accessToken"},
               "{\"AccessToken\":");
    ApiTokenProvider broken(vault, app);
    WaitFor(broken.Load());
    EXPECT_FALSE(broken.Exists());
    WaitFor(broken.Save(token));
    ApiTokenProvider mended(vault, app);
    WaitFor(mended.Load());
    EXPECT_TRUE(mended.Exists());
    WaitFor(mended.Clear());
    EXPECT_TRUE(SecretTool({"search", "--all", "resource", app}).isEmpty());
}

} // namespace
} // namespace brivan::app
