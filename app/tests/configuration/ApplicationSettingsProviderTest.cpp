/*
 * Tests how the settings provider finds its configuration file, refuses one it cannot read, and
 * looks up values by key. Documents are written to a temporary folder, loaded through `Load`, and
 * queried through `Find`, which turns a failed lookup into data that a table of cases can compare.
 * The tests of the default location steer the search through environment variables, which
 * `ScopedVariable` restores at the end of its scope. The last test reads the demo configuration
 * from the source tree instead of a temporary file.
 */
#include "configuration/ApplicationSettingsProvider.h"
#include "configuration/ApplicationSettingKeys.h"
#include "configuration/ConfigurationException.h"

#include "TestWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brivan::app {
namespace {

// The folder and its files are deleted with this object, so it has to outlive any load from a path
// it gave out.
class ConfigurationFiles {
public:
    // The name may hold subfolders, which are created first because opening a file for writing
    // does not create them. Writing to the same name again replaces the earlier text. The file is
    // closed when `file` goes out of scope, so a reader that starts after the return sees the
    // whole document.
    QString Write(const QByteArray &text, const QString &name = QStringLiteral("app.config")) {
        const QString path = m_root.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QString Path(const QString &name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
};

// Blocks until the load has finished. A failed load reaches the caller as a
// ConfigurationException, which the test of unreadable files catches.
std::shared_ptr<IApplicationSettingsProvider> Load(const QString &path) {
    return test::WaitFor(ApplicationSettingsProvider::CreateInstance(path));
}

// What a lookup gives: the value, or the failure's message.
struct Lookup {
    std::optional<QString> value;
    std::string error;
};

// Just ConfigurationException is turned into a result; an exception of another type escapes and
// fails the test. A found value leaves `error` empty, and a failure leaves `value` without
// content, so an entry with an empty value stays distinct from a missing one.
Lookup Find(const IApplicationSettingsProvider &provider, const QString &key) {
    try {
        return {provider.GetValue(key), {}};
    } catch (const ConfigurationException &e) {
        return {std::nullopt, e.what()};
    }
}

struct LookupCase {
    const char *name;
    QByteArray document;
    QString key;
    // The value, or nothing when the lookup fails with a message holding `error`.
    std::optional<QString> value;
    // Matched as a part of the message, so a row that expects a failure has to give some text: an
    // empty one would match whatever the message says.
    std::string error = {};
};

TEST(ApplicationSettingsProviderTest, LooksEntriesUpByExactKeyInDocumentOrder) {
    const QByteArray usual = R"(<?xml version="1.0" encoding="utf-8"?>
<configuration>
  <appSettings>
    <add key="api:baseUrl" value="https://api.example.com" />
    <add key="update:ckeckPeriodDays" value="7" />
    <add key="Update:Token" value="upper" />
    <add key="update:token" value="lower" />
    <add key="api:baseUrl" value="https://second.example.com" />
    <add key="empty" value="" />
    <add key="escaped" value="a &amp; b &lt;c&gt; &#x263A;" />
    <add key="novalue" />
  </appSettings>
</configuration>)";
    // The error texts tell three failures apart: no appSettings element, no entry with the key,
    // and an entry without a value. In the namespaced row, the first entry has x:key but no plain
    // key and is passed over; the second matches "k" but has just x:value, so the lookup ends with
    // "no value" and not "no entry".
    const std::vector<LookupCase> cases{
        {"first of two entries with one key", usual, "api:baseUrl", "https://api.example.com"},
        {"keys differing in case are apart", usual, "update:token", "lower"},
        {"case counts", usual, "UPDATE:TOKEN", std::nullopt, "no entry \"UPDATE:TOKEN\""},
        {"period under its packaged spelling", usual, ApplicationSettingKeys::updateCheckPeriodDays, "7"},
        {"period not under the usual spelling", usual, "update:checkPeriodDays", std::nullopt, "no entry"},
        {"empty value", usual, "empty", ""},
        {"references resolved", usual, "escaped", QStringLiteral("a & b <c> \u263A")},
        {"missing key", usual, "hockeyapp:apiKey", std::nullopt, "no entry \"hockeyapp:apiKey\""},
        {"entry without value", usual, "novalue", std::nullopt, "\"novalue\" in"},
        {"keyless entry before the match is skipped",
         R"(<c><appSettings><add value="orphan"/><add key="k" value="found"/></appSettings></c>)", "k",
         "found"},
        {"appSettings nested deep",
         R"(<c><a><b><appSettings><add key="k" value="deep"/></appSettings></b></a></c>)", "k", "deep"},
        {"appSettings as the root", R"(<appSettings><add key="k" value="root"/></appSettings>)", "k", "root"},
        {"several appSettings in document order",
         R"(<c><appSettings><add key="a" value="1"/></appSettings><x><appSettings><add key="k" value="second"/>)"
         R"(</appSettings></x><appSettings><add key="k" value="third"/></appSettings></c>)",
         "k", "second"},
        {"appSettings inside appSettings in document order",
         R"(<c><appSettings><appSettings><add key="k" value="inner"/></appSettings>)"
         R"(<add key="k" value="outer"/></appSettings></c>)",
         "k", "inner"},
        {"only direct children of appSettings",
         R"(<c><appSettings><group><add key="k" value="grandchild"/></group></appSettings></c>)", "k",
         std::nullopt, "no entry"},
        {"add outside appSettings", R"(<c><add key="k" value="stray"/><appSettings/></c>)", "k", std::nullopt,
         "no entry"},
        {"element names are case-sensitive", R"(<c><AppSettings><add key="k" value="v"/></AppSettings></c>)",
         "k", std::nullopt, "no appSettings"},
        {"no appSettings", R"(<configuration/>)", "k", std::nullopt, "no appSettings"},
        {"namespaced attributes are other attributes",
         R"(<c xmlns:x="urn:x"><appSettings><add x:key="k" value="v"/><add key="k" x:value="w"/></appSettings></c>)",
         "k", std::nullopt, "no value"},
        {"comments and text between entries",
         R"(<c><appSettings><!-- <add key="k" value="commented"/> -->text<add key="k" value="live"/></appSettings></c>)",
         "k", "live"},
    };
    ConfigurationFiles files;
    for (const LookupCase &c : cases) {
        // Each round overwrites the same app.config, so a new provider is loaded for each case.
        const auto provider = Load(files.Write(c.document));
        const Lookup found = Find(*provider, c.key);
        if (c.value) {
            // A failed lookup puts its message into the compared text, so the test output shows
            // why the value is missing instead of just that it is.
            EXPECT_EQ(
                found.value.value_or("<failed: " + QString::fromStdString(found.error) + ">").toStdString(),
                c.value->toStdString())
                << c.name;
        } else {
            // The streamed text is evaluated when the check fails, which is when a value is
            // present, so the empty optional is not dereferenced on the passing path.
            EXPECT_FALSE(found.value.has_value()) << c.name << ": gave " << found.value->toStdString();
            EXPECT_NE(found.error.find(c.error), std::string::npos) << c.name << ": " << found.error;
        }
    }
}

// The two entries hold different values, so accessors that read each other's key would be noticed.
TEST(ApplicationSettingsProviderTest, ServiceAddressAndCrashKeyComeFromTheirKeys) {
    ConfigurationFiles files;
    const auto provider = Load(files.Write(R"(<configuration><appSettings>
        <add key="hockeyapp:apiKey" value="0123abcd" /><add key="api:baseUrl" value="https://api.example.com" />
        </appSettings></configuration>)"));
    EXPECT_EQ(provider->ApiBaseUrl().toStdString(), "https://api.example.com");
    EXPECT_EQ(provider->HockeyAppKey().toStdString(), "0123abcd");
}

// Each failure has to give its reason and the path of the file, and must not repeat content from
// the document, since configuration values can be confidential.
TEST(ApplicationSettingsProviderTest, AFileThatCannotBeReadFailsTheStartWithoutShowingAValue) {
    struct Case {
        const char *name;
        // Nothing here means that no file is written. An empty array is a different case: the file
        // exists and holds zero bytes.
        std::optional<QByteArray> document;
        std::string error;
    };
    const std::vector<Case> cases{
        {"missing file", std::nullopt, "cannot be read"},
        {"empty file", QByteArray(), "not well-formed"},
        {"unterminated value", R"(<c><appSettings><add key="update:token" value="s3cr3t-token)",
         "not well-formed"},
        {"mismatched tags", R"(<c><appSettings><add key="k" value="s3cr3t-token"></appSettings></c>)",
         "not well-formed"},
        {"two roots", R"(<c/><d value="s3cr3t-token"/>)", "not well-formed"},
        {"undeclared entity", R"(<c><appSettings><add key="k" value="&s3cr3t;"/></appSettings></c>)",
         "not well-formed"},
        {"external entity",
         R"(<!DOCTYPE c [<!ENTITY x SYSTEM "file:///etc/passwd">]><c><appSettings><add key="k" value="&x;"/>)"
         R"(</appSettings></c>)",
         "document type"},
        {"expanding entities",
         R"(<!DOCTYPE c [<!ENTITY a "s3cr3t-token"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>)"
         R"(<c><appSettings><add key="k" value="&b;"/></appSettings></c>)",
         "document type"},
        {"plain document type", R"(<!DOCTYPE c><c><appSettings><add key="k" value="v"/></appSettings></c>)",
         "document type"},
    };
    ConfigurationFiles files;
    for (const Case &c : cases) {
        // The case name becomes the file name, as in "two roots.config", so the path expected in
        // the message belongs to this case alone. absent.config is not written by any case.
        const QString path = c.document ? files.Write(*c.document, QString::fromLatin1(c.name) + ".config")
                                        : files.Path("absent.config");
        try {
            Load(path);
            ADD_FAILURE() << c.name << ": read";
        } catch (const ConfigurationException &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.error), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(path.toStdString()), std::string::npos) << c.name << ": " << message;
            // Several documents carry this marker in a value, an entity name or an entity's text,
            // so a message that quoted the offending part of the document would be caught here.
            EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << c.name << ": " << message;
        }
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // The old value is read in the initializer list, before the body changes the variable. A null
    // array stands for "not set", so passing one removes the variable, while an empty but non-null
    // array sets it to an empty text. The name is kept as a pointer and has to outlive this
    // object, as the literals used here do.
    ScopedVariable(const char *name, const QByteArray &value) : m_name(name), m_previous(qgetenv(name)) {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    // Objects in one scope are destroyed in reverse order, so nested changes to one variable
    // unwind to the value found at the start.
    ~ScopedVariable() { m_previous.isNull() ? qunsetenv(m_name) : qputenv(m_name, m_previous); }

private:
    const char *m_name;
    QByteArray m_previous;
};

TEST(ApplicationSettingsProviderTest, ThePackagedFileIsFoundInTheDataLocationsUnlessOneIsNamed) {
    ConfigurationFiles files;
    const QString packaged =
        files.Write(R"(<c><appSettings><add key="k" value="packaged"/></appSettings></c>)",
                    "data/brivan/Configuration/app.config");
    const QString named = files.Write(R"(<c><appSettings><add key="k" value="named"/></appSettings></c>)");
    // The data home is where the packaged file was written, under brivan/Configuration. The
    // system-wide data folders point to a path that does not exist, so a copy installed on the
    // machine cannot affect the result.
    const ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(files.Path("data")));
    const ScopedVariable dataDirs("XDG_DATA_DIRS", QFile::encodeName(files.Path("nothing-here")));
    {
        // Removes a value that the developer's own environment may hold, which would otherwise win
        // over the search. The surrounding braces put it back before the next block sets its own.
        const ScopedVariable unset("BRIVAN_CONFIGURATION", QByteArray());
        EXPECT_EQ(ApplicationSettingsProvider::PackagedConfigurationPath().toStdString(),
                  packaged.toStdString());
        EXPECT_EQ(test::WaitFor(ApplicationSettingsProvider::CreateInstance())->GetValue("k").toStdString(),
                  "packaged");
    }
    {
        // The packaged file still exists at this point, so getting "named" shows that the variable
        // takes precedence and not just that it serves as a fallback.
        const ScopedVariable chosen("BRIVAN_CONFIGURATION", QFile::encodeName(named));
        EXPECT_EQ(test::WaitFor(ApplicationSettingsProvider::CreateInstance())->GetValue("k").toStdString(),
                  "named");
    }
    // An assertion, because the rest of the test means nothing while the file is still there.
    ASSERT_TRUE(QFile::remove(packaged));
    const ScopedVariable unset("BRIVAN_CONFIGURATION", QByteArray());
    try {
        ApplicationSettingsProvider::PackagedConfigurationPath();
        ADD_FAILURE() << "found a file that is not there";
    } catch (const ConfigurationException &e) {
        // The message has to name the data folder that was searched, so that a user can see where
        // the file was expected.
        EXPECT_NE(std::string(e.what()).find(files.Path("data").toStdString()), std::string::npos)
            << e.what();
    }
}

TEST(ApplicationSettingsProviderTest, TheDemoConfigurationCarriesEveryKeyTheApplicationReads) {
    const auto provider =
        Load(QDir::cleanPath(QStringLiteral(BRIVAN_TEST_DATA "/../../../scripts/demo.app.config")));
    using Keys = ApplicationSettingKeys;
    // The list is kept by hand: a key added to ApplicationSettingKeys is checked here once it is
    // added to this list as well.
    for (const char *key :
         {"api:baseUrl", "hockeyapp:apiKey", Keys::updateBaseUrl, Keys::updateAppSecret,
          Keys::updateDistributionGroupId, Keys::updateOwnerName, Keys::updateAppName, Keys::updateToken,
          Keys::updateCheckPeriodDays, Keys::updateSigningKey, Keys::updateInstallerCommand,
          Keys::liveBaseUrl, Keys::apiClientId, Keys::apiClientSecret, Keys::reportingAppSecret}) {
        // `Find` keeps a missing key from ending the loop, so one run reports all the keys that
        // are absent.
        const Lookup found = Find(*provider, QString::fromLatin1(key));
        EXPECT_TRUE(found.value.has_value()) << key << ": " << found.error;
    }
    bool isNumber = false;
    // toInt gives 0 for text that is not a number, so the flag is what tells a bad value from a
    // real zero.
    provider->GetValue(Keys::updateCheckPeriodDays).toInt(&isNumber);
    EXPECT_TRUE(isNumber);
}

} // namespace
} // namespace brivan::app
