/*
 * Checks LocalSettings against a real file in a temporary directory, largely by writing through
 * one object and reading through a new one on the same path, so that the file counts and not what
 * an object holds in memory. The cases run from texts that are awkward to store, through key
 * rules, to a path that cannot be written and a damaged file. The last test ties the file's place
 * to ApplicationData.
 */
#include "appdata/LocalSettings.h"
#include "appdata/ApplicationData.h"
#include "core/IOException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace brivan::platform {
namespace {

class LocalSettingsTest : public ::testing::Test {
protected:
    QString Path() const { return m_root.filePath("settings.ini"); }

    QTemporaryDir m_root;
};

TEST_F(LocalSettingsTest, TextsComeBackUnchangedInALaterRun) {
    // Many of these hold characters with a meaning in Qt's INI format: a leading @ marks an
    // encoded value, a comma separates list items, and quotes and line breaks need escaping. They
    // must come back as the same plain text.
    const std::vector<std::pair<const char *, QString>> values{
        {"json object", QStringLiteral(R"({"Text":"a, b; \"c\"","Number":1.5,"List":[1,2]})")},
        {"json text", QStringLiteral(R"("quoted")")},
        {"at sign first", QStringLiteral("@Variant(not one)")},
        {"line breaks and tabs", QStringLiteral("one\ntwo\r\n\tthree")},
        {"not latin", QStringLiteral("Проект «Ω» 設計 🎨")},
        {"empty", QString()},
        {"looks like a list", QStringLiteral("a,b,c")},
        {"looks like a number", QStringLiteral("42")},
    };
    {
        // The block ends the writing object before the file is opened again.
        LocalSettings settings(Path());
        for (const auto &[name, value] : values) {
            settings.SetValue(QString::fromLatin1(name), value);
        }
    }
    LocalSettings reopened(Path());
    for (const auto &[name, value] : values) {
        const auto read = reopened.Value(QString::fromLatin1(name));
        // This matters for "empty": a stored empty text has to be told apart from a key that was
        // never stored.
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_EQ(read->toStdString(), value.toStdString()) << name;
        EXPECT_TRUE(reopened.Contains(QString::fromLatin1(name))) << name;
    }
}

TEST_F(LocalSettingsTest, KeysAreExactAndRemovalAndClearingLast) {
    LocalSettings settings(Path());
    settings.SetValue("LastUpdateCheckTime", "first");
    settings.SetValue("LastUpdateCheckTime", "second");
    settings.SetValue("Filter", "kept");
    EXPECT_EQ(settings.Value("LastUpdateCheckTime")->toStdString(), "second");
    EXPECT_FALSE(settings.Value("lastupdatechecktime").has_value());
    EXPECT_FALSE(settings.Contains("LASTUPDATECHECKTIME"));

    settings.Remove("LastUpdateCheckTime");
    // Removing a key that is not there is no error.
    settings.Remove("NeverStored");
    // The first object is still alive here, so a change has to be in the file by the time the call
    // returns.
    EXPECT_FALSE(LocalSettings(Path()).Contains("LastUpdateCheckTime"));
    EXPECT_EQ(LocalSettings(Path()).Value("Filter")->toStdString(), "kept");

    settings.Clear();
    EXPECT_FALSE(LocalSettings(Path()).Contains("Filter"));
    EXPECT_FALSE(settings.Value("Filter").has_value());
}

TEST_F(LocalSettingsTest, AnEmptyKeyIsRefusedRatherThanReachingEveryValue) {
    LocalSettings settings(Path());
    settings.SetValue("Filter", "kept");
    // QSettings takes an empty key in remove() to mean everything in the current group, so such a
    // key has to be stopped before it gets that far.
    EXPECT_THROW(settings.Remove(QString()), std::invalid_argument);
    EXPECT_THROW(settings.SetValue(QString(), "x"), std::invalid_argument);
    EXPECT_THROW(settings.Value(QString()), std::invalid_argument);
    EXPECT_TRUE(settings.Contains("Filter"));
}

TEST_F(LocalSettingsTest, AChangeThatCannotBeWrittenFailsNamingTheFileAndALaterOneCanSucceed) {
    // An ordinary file stands where the settings file's folder should be, so nothing can be
    // created below it, whatever the user's rights.
    const QString blocker = m_root.filePath("blocker");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString path = blocker + "/settings.ini";
    // Opening settings on an unusable path must not throw; only the change does.
    LocalSettings settings(path);
    try {
        settings.SetValue("Filter", "lost");
        ADD_FAILURE() << "the change was reported as saved";
    } catch (const IOException &error) {
        EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos) << error.what();
    }

    // The blocker becomes a folder, and the same object is used again: an earlier failure must not
    // stick to it.
    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir().mkdir(blocker));
    EXPECT_NO_THROW(settings.SetValue("Filter", "saved"));
    EXPECT_EQ(LocalSettings(path).Value("Filter")->toStdString(), "saved");
}

TEST_F(LocalSettingsTest, AGarbledFileIsReadAsFarAsItGoesAndReplacedByTheNextChange) {
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The good entry comes first, followed by a section without its closing bracket, bytes
        // that are not UTF-8 and a quote left open.
        file.write("[General]\nFilter=kept\n[unterminated\n\xff\xfe=\"x\n");
    }
    LocalSettings settings(Path());
    EXPECT_EQ(settings.Value("Filter")->toStdString(), "kept");
    EXPECT_NO_THROW(settings.SetValue("LastUpdateCheckTime", "05/01/2019 9:05"));
    EXPECT_EQ(LocalSettings(Path()).Value("LastUpdateCheckTime")->toStdString(), "05/01/2019 9:05");
    // The change that replaces the damaged file must carry over the entry that could still be
    // read.
    EXPECT_EQ(LocalSettings(Path()).Value("Filter")->toStdString(), "kept");
}

TEST_F(LocalSettingsTest, TheSettingsFileLivesInTheLocalFolder) {
    const ApplicationData data(m_root.filePath("data"), m_root.filePath("cache"));
    EXPECT_EQ(data.LocalSettingsFile().toStdString(),
              QDir(data.LocalFolder()).filePath("settings.ini").toStdString());
}

} // namespace
} // namespace brivan::platform
