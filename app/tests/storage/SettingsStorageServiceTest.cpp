/*
 * Tests the storage of the bundle upload history, kept as a JSON file, and of the time of the last
 * update check, kept in the local settings. Tests call `NewService` to act as a later run: it
 * shares the folder and settings but starts with nothing in memory. Reading through the same
 * service shows what is cached, and reading through a new one shows what reached the disk. Other
 * cases put broken text or folders at the file paths to force failures.
 */
#include "storage/SettingsStorageService.h"
#include "storage/BundleUploadSettingsJson.h"
#include "storage/DateTimeText.h"

#include "appdata/LocalSettings.h"
#include "core/IOException.h"

#include "CapturedLog.h"
#include "TestWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivan::app {
namespace {

class SettingsStorageServiceTest : public ::testing::Test {
protected:
    QString Folder() const { return m_root.path(); }
    QString History() const { return m_root.filePath("BundlesUploads.json"); }
    QString Legacy() const { return m_root.filePath("LastBundleUploadSettings.json"); }

    // A fresh service, as in a later run of the application.
    std::unique_ptr<SettingsStorageService> NewService() const {
        return std::make_unique<SettingsStorageService>(m_settings, Folder());
    }

    // A failed assertion leaves this helper but not the calling test, which goes on without the
    // file.
    void WriteFile(const QString &path, const QByteArray &text) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text);
    }

    QByteArray ReadFile(const QString &path) const {
        QFile file(path);
        // An expectation and not an assertion, because gtest's fatal assertions need a function
        // that returns void.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // Declared before the settings, whose initializer takes a path from it. Members are destroyed
    // in reverse order, so the folder also outlives the fixture's hold on the settings file.
    QTemporaryDir m_root;
    std::shared_ptr<platform::LocalSettings> m_settings =
        std::make_shared<platform::LocalSettings>(m_root.filePath("settings.ini"));
    brivan::test::CapturedLog m_log;
};

TEST_F(SettingsStorageServiceTest, TheHistoryIsSavedReloadedAndTheLegacyFileRemoved) {
    auto service = NewService();
    EXPECT_FALSE(test::WaitFor(service->GetLastBundleUpload()));

    WriteFile(Legacy(), "{}");
    auto history = std::make_shared<BundleUploadSettings>();
    history->SetProject("doc-1", "p-1");
    test::WaitFor(service->SaveLastBundleUpload(history));
    EXPECT_FALSE(QFile::exists(Legacy()));
    // Compares pointers: after a save, the service hands back the very object it was given.
    EXPECT_EQ(test::WaitFor(service->GetLastBundleUpload()), history);

    history->SetProject("doc-2", "p-2");
    test::WaitFor(service->SaveLastBundleUpload(history));
    // The pattern also matches names that merely start like the history file, so a temporary or
    // backup copy left behind by the second save would show up.
    EXPECT_EQ(QDir(Folder()).entryList({"BundlesUploads*"}, QDir::Files), QStringList{"BundlesUploads.json"});
    EXPECT_EQ(ReadFile(History()).toStdString(), WriteBundleUploadSettings(*history).toStdString());

    const auto reloaded = test::WaitFor(NewService()->GetLastBundleUpload());
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->Mapping, history->Mapping);
    EXPECT_EQ(reloaded->LookupProject("doc-1")->toStdString(), "p-1");
    EXPECT_EQ(reloaded->LookupProject("doc-2")->toStdString(), "p-2");
}

TEST_F(SettingsStorageServiceTest, OnceFoundTheHistoryIsServedFromMemory) {
    WriteFile(History(), R"({"Mapping":[]})");
    auto service = NewService();
    const auto first = test::WaitFor(service->GetLastBundleUpload());
    ASSERT_TRUE(first);
    // If the service read the file again, this text would give no history and a warning; the same
    // pointer and an empty log show that it did not.
    WriteFile(History(), "not read again");
    EXPECT_EQ(test::WaitFor(service->GetLastBundleUpload()), first);
    EXPECT_TRUE(m_log.Text().empty()) << m_log.Text();
}

TEST_F(SettingsStorageServiceTest, AnEmptyFileOrAFolderIsNoHistoryYet) {
    WriteFile(History(), "");
    auto service = NewService();
    EXPECT_FALSE(test::WaitFor(service->GetLastBundleUpload()));
    // An empty file is treated as "nothing saved yet" and stays in place, unlike unreadable text,
    // which is moved aside.
    EXPECT_TRUE(QFile::exists(History()));

    ASSERT_TRUE(QFile::remove(History()));
    ASSERT_TRUE(QDir().mkdir(History()));
    EXPECT_FALSE(test::WaitFor(NewService()->GetLastBundleUpload()));
}

TEST_F(SettingsStorageServiceTest, AnUnreadableHistoryIsMovedAsideAndStartsAfresh) {
    const std::vector<std::pair<const char *, QByteArray>> cases{
        {"truncated", R"({"Mapping":[{"CreatedAt":"2019-05-01T12:34:56Z","DocumentId":"d1","Pro)"},
        {"no Mapping", R"({"mapping-list":[]})"},
        {"Mapping null", R"({"Mapping":null})"},
    };
    for (const auto &[name, text] : cases) {
        m_log.Clear();
        // Removes the file set aside in the previous round, so that finding one below proves this
        // case's own move.
        QFile::remove(History() + ".unreadable");
        WriteFile(History(), text);
        auto service = NewService();
        EXPECT_FALSE(test::WaitFor(service->GetLastBundleUpload())) << name;
        EXPECT_FALSE(QFile::exists(History())) << name;
        EXPECT_EQ(ReadFile(History() + ".unreadable").toStdString(), text.toStdString()) << name;
        EXPECT_NE(m_log.Text().find("[warning]"), std::string::npos) << name << ": " << m_log.Text();
        EXPECT_NE(m_log.Text().find("BundlesUploads.json.unreadable"), std::string::npos)
            << name << ": " << m_log.Text();

        // The upload goes on as on a first run.
        auto history = std::make_shared<BundleUploadSettings>();
        history->SetProject("doc-1", "p-1");
        test::WaitFor(service->SaveLastBundleUpload(history));
        // Read through a new service, since the one that saved would answer from memory.
        EXPECT_EQ(test::WaitFor(NewService()->GetLastBundleUpload())->LookupProject("doc-1")->toStdString(),
                  "p-1")
            << name;
    }
    // A second unreadable file takes the place of the first one set aside.
    WriteFile(History(), "second");
    // The last round of the loop left its .unreadable file in place, so this move has to replace
    // an existing file.
    EXPECT_FALSE(test::WaitFor(NewService()->GetLastBundleUpload()));
    EXPECT_EQ(ReadFile(History() + ".unreadable").toStdString(), "second");
}

TEST_F(SettingsStorageServiceTest, AHistoryThatCannotBeWrittenFailsTheSave) {
    // A folder at the history's path makes the write fail without relying on file permissions,
    // which a privileged user would bypass.
    ASSERT_TRUE(QDir().mkdir(History()));
    auto service = NewService();
    auto history = std::make_shared<BundleUploadSettings>();
    history->SetProject("doc-1", "p-1");
    try {
        test::WaitFor(service->SaveLastBundleUpload(history));
        ADD_FAILURE() << "reported as saved";
    } catch (const IOException &error) {
        EXPECT_NE(std::string(error.what()).find(History().toStdString()), std::string::npos) << error.what();
    }
}

TEST_F(SettingsStorageServiceTest, ALegacyFileThatCannotGoDoesNotFailTheSave) {
    // A folder with something in it cannot be removed as a file. The save must succeed anyway,
    // since the history itself has been written and the old file is just left over.
    ASSERT_TRUE(QDir().mkpath(Legacy() + "/inside"));
    auto history = std::make_shared<BundleUploadSettings>();
    history->SetProject("doc-1", "p-1");
    EXPECT_NO_THROW(test::WaitFor(NewService()->SaveLastBundleUpload(history)));
    EXPECT_TRUE(QFile::exists(History()));
}

TEST_F(SettingsStorageServiceTest, TheLastUpdateCheckIsKeptToTheMinuteInLocalTime) {
    auto service = NewService();
    EXPECT_EQ(service->LastUpdateCheck(), EarliestDateTime());

    const QDateTime morning(QDate(2019, 5, 1), QTime(9, 5, 42, 123), Qt::LocalTime);
    service->SetLastUpdateCheck(morning);
    // The stored form has a two-digit month and day, a four-digit year and an hour without a
    // leading zero. The 42.123 seconds are dropped, so the value read back is 9:05 exactly.
    EXPECT_EQ(m_settings->Value("LastUpdateCheckTime")->toStdString(), "05/01/2019 9:05");
    EXPECT_EQ(NewService()->LastUpdateCheck(), QDateTime(QDate(2019, 5, 1), QTime(9, 5), Qt::LocalTime));

    const QDateTime now = QDateTime::currentDateTime();
    service->SetLastUpdateCheck(now);
    QDateTime truncated = now;
    // Builds the expected value by the same rule: hour and minute are kept, seconds and
    // milliseconds become zero.
    truncated.setTime(QTime(now.time().hour(), now.time().minute()));
    EXPECT_EQ(NewService()->LastUpdateCheck(), truncated);

    // Reading is strict: a short month, year or minute, a second space, added seconds, another
    // layout, a date or hour that does not exist and non-ASCII digits are all refused. They give
    // the same earliest time as a missing value, so bad text does not stop the application.
    for (const char *unreadable :
         {"", "5/01/2019 9:05", "05/01/19 9:05", "2019-05-01T09:05:00", "05/01/2019 9:05:00",
          "13/01/2019 9:05", "02/30/2019 9:05", "05/01/2019 24:00", "05/01/2019 9:5", "05/01/2019  9:05",
          "\u0660\u0665/01/2019 9:05"}) {
        // Written past the service, which has to look at the settings on each call to notice the
        // change.
        m_settings->SetValue("LastUpdateCheckTime", QString::fromUtf8(unreadable));
        EXPECT_EQ(service->LastUpdateCheck(), EarliestDateTime()) << '"' << unreadable << '"';
    }
    m_settings->SetValue("LastUpdateCheckTime", "12/31/2019 23:59");
    EXPECT_EQ(service->LastUpdateCheck(), QDateTime(QDate(2019, 12, 31), QTime(23, 59), Qt::LocalTime));
    // The month comes first, so this is the second of January. An hour with a leading zero is
    // accepted on reading although it is not written that way.
    m_settings->SetValue("LastUpdateCheckTime", "01/02/2019 07:30");
    EXPECT_EQ(service->LastUpdateCheck(), QDateTime(QDate(2019, 1, 2), QTime(7, 30), Qt::LocalTime));
}

} // namespace
} // namespace brivan::app
