/*
 * Checks a typed store that keeps each value as JSON text in the local settings. The tests write
 * through the store and look at the raw settings beneath it, or put raw text there and read it
 * through the store, so both the stored form and the error handling are covered. Each test gets
 * its own settings file in a temporary folder.
 */
#include "storage/UserDataProvider.h"

#include "appdata/LocalSettings.h"
#include "json/ModelJson.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivan::app {
namespace {

class UserDataProviderTest : public ::testing::Test {
protected:
    // Must stay first: the settings take their path from it and the store takes the settings, and
    // members are built in this order. The folder is also removed last.
    QTemporaryDir m_root;
    std::shared_ptr<platform::LocalSettings> m_settings =
        std::make_shared<platform::LocalSettings>(m_root.filePath("settings.ini"));
    UserDataProvider m_store{m_settings};
};

TEST_F(UserDataProviderTest, KeepsEachValueAsJsonTextUnderItsKey) {
    m_store.SetData("Filter", QStringLiteral("first"));
    m_store.SetData("Filter", QStringLiteral("second \"quoted\""));
    EXPECT_EQ(m_store.GetData<QString>("Filter"), "second \"quoted\"");
    // The stored text is a JSON string, with its own quotes around it and the inner ones escaped.
    EXPECT_EQ(m_settings->Value("Filter"), QStringLiteral("\"second \\\"quoted\\\"\""));

    m_store.SetData("Count", 42);
    m_store.SetData("Platforms", QStringList{"ios", "web"});
    EXPECT_EQ(m_store.GetData<int>("Count"), 42);
    EXPECT_EQ(m_store.GetData<QStringList>("Platforms"), (QStringList{"ios", "web"}));

    // A record travels with its declared property names.
    client::ProjectCreateModel project;
    project.Name = "Home";
    project.CompanyId = "c1";
    m_store.SetData("Draft", project);
    // CompanyId is stored under the name "company", and unset fields are written as null rather
    // than left out.
    EXPECT_EQ(m_settings->Value("Draft"),
              QStringLiteral(R"({"Name":"Home","Type":null,"Baseline":null,"company":"c1"})"));
    const auto read = m_store.GetData<client::ProjectCreateModel>("Draft");
    EXPECT_EQ(read.Name, "Home");
    EXPECT_EQ(read.CompanyId, "c1");

    // Another store over the same settings, as another resolution gets it, sees the same values.
    UserDataProvider other(std::make_shared<platform::LocalSettings>(m_root.filePath("settings.ini")));
    EXPECT_EQ(other.GetData<int>("Count"), 42);
}

TEST_F(UserDataProviderTest, MissingAndUnreadableValues) {
    // Starts at 7 so that the reset to 0 by the failed TryGetData can be seen.
    int count = 7;
    EXPECT_FALSE(m_store.HasData("Count"));
    EXPECT_FALSE(m_store.TryGetData("Count", count));
    EXPECT_EQ(count, 0) << "the type's default";
    EXPECT_THROW(m_store.GetData<int>("Count"), client::BrivanApplicationException);

    m_store.SetData("Count", 3);
    EXPECT_TRUE(m_store.HasData("Count"));
    EXPECT_TRUE(m_store.TryGetData("Count", count));
    EXPECT_EQ(count, 3);

    // TryGetData returns false only for a missing key. A value that is present but cannot be read
    // as an int, such as 3.5, throws from both methods.
    for (const char *text : {"not json", "\"text\"", "3.5", ""}) {
        m_settings->SetValue("Count", QString::fromLatin1(text));
        EXPECT_THROW(m_store.GetData<int>("Count"), client::BrivanApplicationException) << text;
        EXPECT_THROW(m_store.TryGetData("Count", count), client::BrivanApplicationException) << text;
    }

    m_store.RemoveData("Count");
    // Removing a key that is already gone is no error.
    m_store.RemoveData("Count");
    EXPECT_FALSE(m_store.HasData("Count"));
}

TEST_F(UserDataProviderTest, ClearRemovesEveryValueOfTheSettings) {
    m_store.SetData("Filter", QStringLiteral("x"));
    // Written past the store. Clear empties the whole settings, so values that other code keeps
    // there go too.
    m_settings->SetValue("LastUpdateCheckTime", "01/02/2030 3:04");
    m_store.Clear();
    EXPECT_FALSE(m_store.HasData("Filter"));
    EXPECT_FALSE(m_settings->Contains("LastUpdateCheckTime"));
}

} // namespace
} // namespace brivan::app
