#include "vault/CredentialVault.h"
#include "vault/CredentialVaultException.h"
#include "vault/MemoryCredentialVault.h"
#include "vault/SecretServiceVault.h"

#include "CapturedLog.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace brivan::platform {
namespace {

// Runs a client of the session bus to its end and gives what it wrote.
QByteArray RunClient(const QString &program, const QStringList &arguments, const QByteArray &input = {}) {
    QProcess client;
    client.start(program, arguments);
    EXPECT_TRUE(client.waitForStarted())
        << program.toStdString() << ": " << client.errorString().toStdString();
    client.write(input);
    client.closeWriteChannel();
    EXPECT_TRUE(client.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << program.toStdString() << ": "
                                    << client.readAllStandardError().toStdString();
    return client.readAllStandardOutput();
}

// The Secret Service that scripts/test starts on a private session bus. Tests running side by side
// share it, so each keeps to a resource of its own.
class CredentialVaultRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_vault = OpenCredentialVault();
        ASSERT_NE(dynamic_cast<SecretServiceVault *>(m_vault.get()), nullptr)
            << "no Secret Service answers on the session bus: run the road tests through scripts/test";
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_resource =
            QStringLiteral("BrivanRoad.%1.%2").arg(test->name()).arg(QCoreApplication::applicationPid());
    }

    void TearDown() override {
        if (m_vault) {
            for (const auto &entry : m_vault->FindAllByResource(m_resource)) {
                m_vault->Remove(entry);
            }
        }
    }

    QStringList UserNames() const {
        QStringList names;
        for (const auto &entry : m_vault->FindAllByResource(m_resource)) {
            names << entry.UserName;
        }
        names.sort();
        return names;
    }

    QString Retrieve(const QString &userName) const {
        PasswordCredential credential{m_resource, userName, {}};
        m_vault->RetrievePassword(credential);
        return credential.Password;
    }

    // secret-tool, the Secret Service's own command-line client.
    static QByteArray SecretTool(const QStringList &arguments, const QByteArray &input = {}) {
        return RunClient(QStringLiteral("secret-tool"), arguments, input);
    }

    std::shared_ptr<ICredentialVault> m_vault;
    QString m_resource;
};

const QString Token =
    QStringLiteral(R"({"AccessToken":"eyJ.ключ.✓","ExpiresIn":3600,"ExpiredAt":"2030-01-02T03:04:05Z",)"
                   R"("RefreshToken":"r-1","TokenType":"Bearer"})");

TEST_F(CredentialVaultRoadTest, StoresFindsReplacesAndRemovesEntries) {
    EXPECT_TRUE(m_vault->FindAllByResource(m_resource).empty());
    EXPECT_FALSE(FindCredential(*m_vault, m_resource, "accessToken").has_value());

    m_vault->Add({m_resource, "accessToken", Token});
    EXPECT_EQ(UserNames(), QStringList{"accessToken"});
    EXPECT_EQ(Retrieve("accessToken").toStdString(), Token.toStdString());
    // Another client of the session reads exactly what was stored, under the attributes given.
    EXPECT_EQ(QString::fromUtf8(SecretTool({"lookup", "resource", m_resource, "username", "accessToken"}))
                  .toStdString(),
              Token.toStdString());

    // A second program reaches the same entry through a vault of its own.
    const auto again = OpenCredentialVault();
    PasswordCredential seen{m_resource, "accessToken", {}};
    again->RetrievePassword(seen);
    EXPECT_EQ(seen.Password.toStdString(), Token.toStdString());

    m_vault->Add({m_resource, "someone@example.com", "older"});
    m_vault->Add({m_resource, "accessToken", "replaced"});
    EXPECT_EQ(UserNames(), (QStringList{"accessToken", "someone@example.com"}));
    const auto found = FindCredential(*m_vault, m_resource, "accessToken");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->UserName.toStdString(), "accessToken");
    EXPECT_EQ(Retrieve("accessToken").toStdString(), "replaced");

    m_vault->Remove({m_resource, "accessToken", {}});
    m_vault->Remove({m_resource, "accessToken", {}});
    EXPECT_EQ(UserNames(), QStringList{"someone@example.com"});
    EXPECT_THROW(Retrieve("accessToken"), CredentialVaultException);
    // The only entry left is the one in use, whatever its user name.
    EXPECT_EQ(FindCredential(*m_vault, m_resource, "accessToken")->UserName.toStdString(),
              "someone@example.com");

    m_vault->Remove({m_resource, "someone@example.com", {}});
    EXPECT_TRUE(m_vault->FindAllByResource(m_resource).empty());
    EXPECT_TRUE(SecretTool({"search", "--all", "resource", m_resource}).isEmpty());
}

TEST_F(CredentialVaultRoadTest, ACorruptEntryFailsItsOwnReadOnly) {
    // Entries another program left under this application's schema: one without a user name, and a
    // secret that is not text. The service replaces every entry that has all the attributes of a new
    // one, so the entry without a user name goes first.
    SecretTool({"store", "--label=nameless", "xdg:schema", "io.brivan.Credential", "resource", m_resource},
               "nameless");
    SecretTool({"store", "--label=broken", "xdg:schema", "io.brivan.Credential", "resource", m_resource,
                "username", "accessToken"},
               QByteArray("\xff\xfe{\"AccessToken\"", 16));
    m_vault->Add({m_resource, "other", "fine"});

    EXPECT_EQ(UserNames(), (QStringList{"accessToken", "other"}));
    try {
        Retrieve("accessToken");
        ADD_FAILURE() << "a secret that is not text was read";
    } catch (const CredentialVaultException &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("not text"), std::string::npos) << message;
        EXPECT_EQ(message.find("AccessToken"), std::string::npos) << message;
    }
    EXPECT_EQ(Retrieve("other").toStdString(), "fine");

    // Storing again mends the entry.
    m_vault->Add({m_resource, "accessToken", Token});
    EXPECT_EQ(Retrieve("accessToken").toStdString(), Token.toStdString());
    SecretTool({"clear", "xdg:schema", "io.brivan.Credential", "resource", m_resource});
}

// Opens the vault, uses it and ends the process: 0 when it is memory-only, works, and its one log
// line is a warning that gives away no secret.
[[noreturn]] void OpenWithoutSecretServiceAndExit() {
    brivan::test::CapturedLog log;
    const auto vault = OpenCredentialVault();
    vault->Add({"BrivanRoad.Fallback", "accessToken", "s3cr3t-value"});
    PasswordCredential credential{"BrivanRoad.Fallback", "accessToken", {}};
    vault->RetrievePassword(credential);
    const std::string lines = log.Text();
    const bool oneWarning = std::count(lines.begin(), lines.end(), '\n') == 1 &&
                            lines.find("[warning]") != std::string::npos &&
                            lines.find("s3cr3t-value") == std::string::npos;
    const bool memory = dynamic_cast<MemoryCredentialVault *>(vault.get()) != nullptr;
    std::fputs(lines.c_str(), stderr);
    std::_Exit(memory && oneWarning && credential.Password == "s3cr3t-value" ? 0 : 1);
}

// Without a session bus to reach, no Secret Service answers. The check runs in a fresh process, so
// no connection that this one already holds answers in its place.
TEST(CredentialVaultFallbackDeathTest, WithoutASecretServiceCredentialsStayInMemoryAfterOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brivan-test-bus");
    EXPECT_EXIT(OpenWithoutSecretServiceAndExit(), ::testing::ExitedWithCode(0),
                "in memory for this run only");
    if (previous.isNull()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
    }
}

// Locks the collection that new entries go to, as the user can at any time.
void LockDefaultCollection() {
    const QStringList service{"--session", "--print-reply", "--dest=org.freedesktop.secrets",
                              "/org/freedesktop/secrets"};
    const QByteArray alias = RunClient(
        "dbus-send", service + QStringList{"org.freedesktop.Secret.Service.ReadAlias", "string:default"});
    const QString collection =
        QRegularExpression(R"re(object path "([^"]+)")re").match(QString::fromUtf8(alias)).captured(1);
    ASSERT_FALSE(collection.isEmpty()) << alias.toStdString();
    RunClient("dbus-send",
              service + QStringList{"org.freedesktop.Secret.Service.Lock", "array:objpath:" + collection});
}

const char *const PrivateSessionVariable = "BRIVAN_PRIVATE_SECRET_SERVICE";

// An entry in a collection that stays locked (no one answers the unlock prompt) cannot be removed:
// the removal must fail, or a sign-out would be reported as done while the token stays for the next
// launch. The test runs again in a session bus and Secret Service of its own, so that the locked
// collection disturbs no test beside it.
TEST(CredentialVaultLockedRoadTest, AnEntryThatStaysLockedIsNotReportedAsRemoved) {
    if (qEnvironmentVariableIsEmpty(PrivateSessionVariable)) {
        QTemporaryDir runtime;
        QTemporaryDir data;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(PrivateSessionVariable, "1");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("XDG_DATA_HOME", data.path());
        // Without a display the unlock prompt is dismissed at once instead of waiting for someone.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        QProcess session;
        session.setProcessEnvironment(environment);
        session.setProcessChannelMode(QProcess::MergedChannels);
        session.start(
            "dbus-run-session",
            {"--", "bash", "-c",
             R"(echo -n brivan-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
                          exec "$0" --gtest_filter="$1")",
             QCoreApplication::applicationFilePath(),
             "CredentialVaultLockedRoadTest.AnEntryThatStaysLockedIsNotReportedAsRemoved"});
        ASSERT_TRUE(session.waitForStarted()) << session.errorString().toStdString();
        EXPECT_TRUE(session.waitForFinished(120000)) << "the private session did not end";
        const QByteArray output = session.readAll();
        EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
        EXPECT_NE(output.indexOf("[  PASSED  ] 1 test"), -1) << output.toStdString();
        return;
    }

    const auto vault = OpenCredentialVault();
    ASSERT_NE(dynamic_cast<SecretServiceVault *>(vault.get()), nullptr) << "no Secret Service answers";
    const QString resource = QStringLiteral("BrivanRoad.Locked");
    vault->Add({resource, "accessToken", "s3cr3t-token"});
    LockDefaultCollection();

    try {
        vault->Remove({resource, "accessToken", {}});
        ADD_FAILURE() << "the removal of a locked entry was reported as done";
    } catch (const CredentialVaultException &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("locked"), std::string::npos) << message;
        EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
    }
    // The entry is still there, as the failure says.
    EXPECT_EQ(vault->FindAllByResource(resource).size(), 1u);
}

} // namespace
} // namespace brivan::platform
