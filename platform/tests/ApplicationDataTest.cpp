#include "appdata/ApplicationData.h"
#include "core/IOException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace brivan::platform {
namespace {

mode_t ModeOf(const QString &path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

class ApplicationDataTest : public ::testing::Test {
protected:
    QString Data() const { return m_root.filePath("data"); }
    QString Cache() const { return m_root.filePath("cache"); }
    QString Temp() const { return Cache() + "/brivan/temp"; }

    QTemporaryDir m_root;
    ApplicationData m_data{Data(), Cache()};
};

TEST_F(ApplicationDataTest, FoldersAreMadeOnFirstUseAndTheTemporaryOneIsPrivate) {
    const QString local = m_data.LocalFolder();
    EXPECT_EQ(local.toStdString(), QFileInfo(Data() + "/brivan").canonicalFilePath().toStdString());
    const QString temp = m_data.TemporaryFolder();
    EXPECT_EQ(temp.toStdString(), QFileInfo(Temp()).canonicalFilePath().toStdString());
    EXPECT_EQ(ModeOf(temp), 0700u);
    EXPECT_EQ(ModeOf(Cache() + "/brivan"), 0700u);
    EXPECT_EQ(m_data.TemporaryFolder().toStdString(), temp.toStdString());
}

TEST_F(ApplicationDataTest, AWidenedTemporaryFolderIsNarrowedAgain) {
    const QString temp = m_data.TemporaryFolder();
    ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 0777), 0);
    EXPECT_EQ(m_data.TemporaryFolder().toStdString(), temp.toStdString());
    EXPECT_EQ(ModeOf(temp), 0700u);
}

TEST_F(ApplicationDataTest, ATemporaryFolderThatIsNotOursIsRefused) {
    QTemporaryDir elsewhere;
    struct Case {
        const char *name;
        std::function<bool()> arrange;
    };
    const std::vector<Case> cases{
        {"temporary folder is a symbolic link", [&] { return QFile::link(elsewhere.path(), Temp()); }},
        {"application folder is a symbolic link",
         [&] {
             return QDir(Cache()).removeRecursively() && QDir().mkpath(Cache()) &&
                    QFile::link(elsewhere.path(), Cache() + "/brivan");
         }},
        {"temporary folder is a file",
         [&] {
             QFile file(Temp());
             return file.open(QIODevice::WriteOnly);
         }},
        {"temporary folder belongs to another user",
         [&] {
             // Only a privileged test run can hand a folder to another user.
             return ::geteuid() == 0 && QDir().mkpath(Temp()) &&
                    ::chown(QFile::encodeName(Temp()).constData(), 65534, 65534) == 0;
         }},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(QDir(Cache()).removeRecursively() || !QFileInfo::exists(Cache())) << c.name;
        ASSERT_TRUE(QDir().mkpath(Cache() + "/brivan")) << c.name;
        if (!c.arrange()) {
            continue;
        }
        try {
            m_data.TemporaryFolder();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const IOException &error) {
            EXPECT_NE(std::string(error.what()).find("/brivan"), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

} // namespace
} // namespace brivan::platform
