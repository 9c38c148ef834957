#include "vault/CredentialVault.h"
#include "vault/CredentialVaultException.h"
#include "vault/MemoryCredentialVault.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace brivan::platform {
namespace {

const QString App = QStringLiteral("BrivanLLC.DesktopApp");

// Sorts the names so that the tests do not depend on the order in which the vault lists its
// entries. Each caller also gets the check that a search result carries no password.
QStringList UserNames(const std::vector<PasswordCredential> &entries) {
    QStringList names;
    for (const auto &entry : entries) {
        EXPECT_TRUE(entry.Password.isEmpty()) << "a found entry carries its password";
        names << entry.UserName;
    }
    names.sort();
    return names;
}

TEST(MemoryCredentialVaultTest, KeepsOneEntryPerResourceAndUserName) {
    MemoryCredentialVault vault;
    EXPECT_TRUE(vault.FindAllByResource(App).empty());

    vault.Add({App, "accessToken", "first"});
    // Same resource and user name as the line before, so it replaces that entry: the search below
    // lists two names, not three, and the password read back is "second".
    vault.Add({App, "accessToken", "second"});
    vault.Add({App, "other", "kept"});
    vault.Add({"Another.App", "accessToken", "elsewhere"});
    EXPECT_EQ(UserNames(vault.FindAllByResource(App)), (QStringList{"accessToken", "other"}));
    EXPECT_TRUE(vault.FindAllByResource(App.toLower()).empty());

    PasswordCredential credential{App, "accessToken", {}};
    vault.RetrievePassword(credential);
    EXPECT_EQ(credential.Password.toStdString(), "second");

    vault.Remove({App, "accessToken", {}});
    // Removing an entry that is already gone must pass quietly, whereas retrieving its password,
    // as below, throws.
    vault.Remove({App, "accessToken", {}});
    EXPECT_EQ(UserNames(vault.FindAllByResource(App)), QStringList{"other"});
    EXPECT_THROW(vault.RetrievePassword(credential), CredentialVaultException);
}

// A vault whose service has gone away.
class UnreachableVault : public ICredentialVault {
public:
    std::vector<PasswordCredential> FindAllByResource(const QString &) override {
        throw CredentialVaultException("The Secret Service could not search the entries: gone");
    }
    void RetrievePassword(PasswordCredential &) override {}
    void Add(const PasswordCredential &) override {}
    void Remove(const PasswordCredential &) override {}
};

// A single entry is taken whatever its user name; among several, only an exact, case-sensitive
// match counts. With "older" and "newer" stored and "accessToken" asked for, the result is empty
// rather than a guess.
TEST(FindCredentialTest, TakesTheOnlyEntryOrTheNamedOneAmongSeveral) {
    struct Case {
        const char *name;
        std::vector<QString> stored;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {"none", {}, std::nullopt},
        {"one under the name", {"accessToken"}, "accessToken"},
        {"one under another name", {"someone@example.com"}, "someone@example.com"},
        {"several with the name", {"older", "accessToken", "newer"}, "accessToken"},
        {"several without the name", {"older", "newer"}, std::nullopt},
        {"the name differs in case", {"accesstoken", "AccessToken"}, std::nullopt},
    };
    for (const Case &c : cases) {
        MemoryCredentialVault vault;
        for (const QString &userName : c.stored) {
            // The stored secret is non-empty, so the empty password checked below shows that the
            // lookup left it out.
            vault.Add({App, userName, "secret of " + userName});
        }
        // Carries the wanted user name under another resource. In the "none" case, a lookup that
        // ignored the resource would return it.
        vault.Add({"Another.App", "accessToken", "not this one"});
        const auto found = FindCredential(vault, App, "accessToken");
        // ASSERT, not EXPECT: the block below dereferences c.expected whenever something was
        // found.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->Resource.toStdString(), App.toStdString()) << c.name;
            EXPECT_EQ(found->UserName.toStdString(), c.expected->toStdString()) << c.name;
            EXPECT_TRUE(found->Password.isEmpty()) << c.name;
        }
    }
    UnreachableVault unreachable;
    EXPECT_FALSE(FindCredential(unreachable, App, "accessToken").has_value());
}

} // namespace
} // namespace brivan::platform
