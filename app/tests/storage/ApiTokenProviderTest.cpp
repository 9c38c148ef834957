/*
 * Tests how the token store keeps a sign-in in a credential vault and in memory. One in-memory
 * vault is shared by several stores, each standing for a separate run of the application, so what
 * a later store finds must have come through the vault. The fixture supplies the clock and
 * captures the log, and the vault can be told to refuse single operations. The failure tests fix
 * the order of work: a save changes memory once the vault has accepted it, while a sign-out clears
 * memory even if the vault refuses.
 */
#include "storage/ApiTokenProvider.h"

#include "vault/CredentialVaultException.h"
#include "vault/MemoryCredentialVault.h"

#include "CapturedLog.h"
#include "TestWait.h"

#include <gtest/gtest.h>

namespace brivan::app {
namespace {

using brivan::test::WaitFor;
using platform::PasswordCredential;

const QString App = QStringLiteral("BrivanLLC.DesktopApp");

// The expiry lies a day after the fixture's clock, so the token starts out valid. Its 120
// milliseconds show the stored form, where the trailing zero is dropped: "05.12Z".
client::UserToken MakeToken() {
    client::UserToken token;
    token.AccessToken = QStringLiteral("eyJ.secret-access");
    token.ExpiresIn = 3600;
    token.ExpiredAt = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5, 120), Qt::UTC);
    token.RefreshToken = QStringLiteral("secret-refresh");
    token.TokenType = QStringLiteral("Bearer");
    return token;
}

// A vault that refuses what the test says.
class RefusingVault : public platform::MemoryCredentialVault {
public:
    // The flags are read on each call, so a test can switch a refusal on and off while a store is
    // in use. A refusal throws before the base class is reached, which leaves the stored entries
    // untouched.
    bool RefuseAdd = false;
    bool RefuseRetrieve = false;
    bool RefuseRemove = false;
    void Add(const PasswordCredential &credential) override {
        if (RefuseAdd) {
            throw platform::CredentialVaultException("The Secret Service refused to store the entry");
        }
        MemoryCredentialVault::Add(credential);
    }
    void RetrievePassword(PasswordCredential &credential) override {
        if (RefuseRetrieve) {
            throw platform::CredentialVaultException("The Secret Service did not answer");
        }
        MemoryCredentialVault::RetrievePassword(credential);
    }
    void Remove(const PasswordCredential &credential) override {
        if (RefuseRemove) {
            throw platform::CredentialVaultException("The Secret Service refused to remove the entry");
        }
        MemoryCredentialVault::Remove(credential);
    }
};

class ApiTokenProviderTest : public ::testing::Test {
protected:
    // A store as a later run of the application makes it, loaded.
    std::unique_ptr<ApiTokenProvider> Loaded() {
        // The clock reads `m_now` when it is called, so assigning to `m_now` moves time for stores
        // that already exist. It captures the fixture, which therefore has to outlive the store.
        auto store = std::make_unique<ApiTokenProvider>(m_vault, App, [this] { return m_now; });
        WaitFor(store->Load());
        return store;
    }

    // Reads the entry straight from the vault, past the store, to show the exact text that was
    // saved. RetrievePassword fills in the password of the credential it is given.
    QString Stored(const QString &userName = "accessToken") {
        PasswordCredential credential{App, userName, {}};
        m_vault->RetrievePassword(credential);
        return credential.Password;
    }

    std::shared_ptr<RefusingVault> m_vault = std::make_shared<RefusingVault>();
    QDateTime m_now = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    brivan::test::CapturedLog m_log;
};

TEST_F(ApiTokenProviderTest, AFirstLaunchFindsNoToken) {
    const auto store = Loaded();
    EXPECT_FALSE(store->Exists());
    // Having no token counts as expired, so a caller that checks just the expiry does not take the
    // store for signed in.
    EXPECT_TRUE(store->IsExpired());
    EXPECT_TRUE(store->AccessToken().isEmpty());
    EXPECT_TRUE(m_log.Text().empty()) << m_log.Text();
}

TEST_F(ApiTokenProviderTest, ASavedTokenIsFoundByALaterRunAndGoneAfterClear) {
    const auto store = Loaded();
    WaitFor(store->Save(MakeToken()));
    EXPECT_TRUE(store->Exists());
    // The declared names in their order, the expiry in round-trip form, no indentation.
    EXPECT_EQ(Stored().toStdString(),
              R"({"AccessToken":"eyJ.secret-access","ExpiresIn":3600,"ExpiredAt":"2030-01-02T03:04:05.12Z",)"
              R"("RefreshToken":"secret-refresh","TokenType":"Bearer"})");

    const auto later = Loaded();
    ASSERT_TRUE(later->Exists());
    EXPECT_FALSE(later->IsExpired());
    EXPECT_EQ(later->AccessToken(), "eyJ.secret-access");
    EXPECT_EQ(later->RefreshToken(), "secret-refresh");
    EXPECT_EQ(later->Type(), "Bearer");

    WaitFor(later->Clear());
    EXPECT_FALSE(later->Exists());
    EXPECT_TRUE(m_vault->FindAllByResource(App).empty());
    EXPECT_FALSE(Loaded()->Exists());
}

// Missing texts are written as null, and a missing expiry as the first moment of year 1. Read
// back, that lies in the past, so the token exists but is expired.
TEST_F(ApiTokenProviderTest, ATokenWithoutTextsOrExpiryIsStoredWithNulls) {
    const auto store = Loaded();
    WaitFor(store->Save(client::UserToken{}));
    EXPECT_EQ(Stored().toStdString(),
              R"({"AccessToken":null,"ExpiresIn":0,"ExpiredAt":"0001-01-01T00:00:00",)"
              R"("RefreshToken":null,"TokenType":null})");
    const auto later = Loaded();
    EXPECT_TRUE(later->Exists());
    EXPECT_TRUE(later->IsExpired());
}

// A single entry is used whatever its user name. With several, the one named "accessToken" is
// chosen, and if none has that name there is no token, since picking one would be a guess.
TEST_F(ApiTokenProviderTest, TheEntryInUseIsTheOnlyOneOrTheAccessTokenOne) {
    m_vault->Add({App, "someone@example.com", R"({"AccessToken":"only","TokenType":"Bearer"})"});
    EXPECT_EQ(Loaded()->AccessToken(), "only") << "the only entry, whatever its user name";

    m_vault->Add({App, "accessToken", R"({"accessToken":"named","tokenType":"Bearer"})"});
    EXPECT_EQ(Loaded()->AccessToken(), "named") << "names read in any letter case";

    // The entry is identified by resource and user name; the password is left empty here.
    m_vault->Remove({App, "accessToken", {}});
    m_vault->Add({App, "other", R"({"AccessToken":"other"})"});
    EXPECT_FALSE(Loaded()->Exists()) << "several entries, none of them \"accessToken\"";
}

TEST_F(ApiTokenProviderTest, ExpiresOnlyOnceItsExpiryHasPassed) {
    const auto store = Loaded();
    client::UserToken token = MakeToken();
    token.ExpiredAt = m_now;
    WaitFor(store->Save(token));
    EXPECT_FALSE(store->IsExpired()) << "expiring now is not yet expired";
    EXPECT_FALSE(Loaded()->IsExpired()) << "the expiry time survives the vault";
    m_now = m_now.addSecs(1);
    EXPECT_TRUE(store->IsExpired());
    // The clock now stands at 00:00:01 UTC. The new expiry is 01:00:02 at offset +01:00, which is
    // 00:00:02 UTC and so one second ahead.
    token.ExpiredAt = m_now.toOffsetFromUtc(3600).addSecs(1);
    WaitFor(store->Save(token));
    EXPECT_FALSE(store->IsExpired()) << "times compare as moments, whatever their zone";
}

TEST_F(ApiTokenProviderTest, AnEntryThatIsNotATokenReadsAsNoTokenAfterOneWarningWithoutTheSecret) {
    // In order: text that is not JSON, JSON that is not an object, a number where a text belongs,
    // and an expiry that is not a date.
    const char *entries[] = {"secret-garbage{", "[\"secret-array\"]", R"({"AccessToken":42})",
                             R"({"AccessToken":"secret-access","ExpiredAt":"secret-never"})"};
    for (const char *entry : entries) {
        m_log.Clear();
        m_vault->Add({App, "accessToken", entry});
        const auto store = Loaded();
        EXPECT_FALSE(store->Exists()) << entry;
        // `Loaded` has already loaded the store once. The single line expected in the log covers
        // both loads, so a repeated load must not repeat the warning.
        WaitFor(store->Load());
        const std::string log = m_log.Text();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << entry << ": " << log;
        EXPECT_NE(log.find("[warning]"), std::string::npos) << log;
        EXPECT_EQ(log.find("secret"), std::string::npos) << log;

        // Signing in replaces the entry.
        WaitFor(store->Save(MakeToken()));
        EXPECT_TRUE(Loaded()->Exists()) << entry;
    }

    // Signing out removes an unreadable entry too.
    m_vault->Add({App, "accessToken", "secret-garbage"});
    const auto store = Loaded();
    WaitFor(store->Clear());
    EXPECT_TRUE(m_vault->FindAllByResource(App).empty());
}

TEST_F(ApiTokenProviderTest, AVaultThatFailsLeavesTheStoreAsItWas) {
    const auto store = Loaded();
    WaitFor(store->Save(MakeToken()));

    m_vault->RefuseAdd = true;
    client::UserToken next = MakeToken();
    next.AccessToken = "next";
    // The vault has to accept the entry before the token in memory is replaced. In the other
    // order, this run would use a token that a later run could not find.
    EXPECT_THROW(WaitFor(store->Save(next)), platform::CredentialVaultException);
    EXPECT_EQ(store->AccessToken(), "eyJ.secret-access") << "a refused save changes nothing";

    m_vault->RefuseRetrieve = true;
    // Loading does not throw when the vault fails; the store just reports no token. That failure
    // must not be remembered as a finished load, or the second Load below would not ask the vault
    // again.
    const auto later = Loaded();
    EXPECT_FALSE(later->Exists());
    m_vault->RefuseRetrieve = false;
    WaitFor(later->Load());
    EXPECT_TRUE(later->Exists()) << "a vault that did not answer is asked again";
}

TEST_F(ApiTokenProviderTest, ASignOutThatTheVaultCannotCarryOutStillEndsTheSignInOfThisRun) {
    const auto store = Loaded();
    WaitFor(store->Save(MakeToken()));

    m_vault->RefuseRemove = true;
    EXPECT_THROW(WaitFor(store->Clear()), platform::CredentialVaultException);
    EXPECT_FALSE(store->Exists()) << "the token is forgotten at once";
    // Every request loads the store first: the entry still in the vault must not sign the user in again.
    WaitFor(store->Load());
    EXPECT_FALSE(store->Exists());

    // A later sign-out removes it.
    m_vault->RefuseRemove = false;
    // Memory is already empty, yet Clear must still go to the vault, or the entry would come back
    // in the next run.
    WaitFor(store->Clear());
    EXPECT_TRUE(m_vault->FindAllByResource(App).empty());
    EXPECT_FALSE(Loaded()->Exists());
}

} // namespace
} // namespace brivan::app
