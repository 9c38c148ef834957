/*
 * Runs the application's data and cache folders against a real file system under a throwaway root.
 * The fixture tests ask for the folders, tamper with modes, links or ownership, then ask again and
 * look at the returned path and the mode on disk. A folder that can be put right must come back
 * narrowed, while one that cannot must raise IOException. The last test leaves the fixture aside
 * and calls EnsurePrivateFolder directly while a second thread keeps changing what the name refers
 * to.
 */
#include "appdata/ApplicationData.h"
#include "appdata/PrivateFolder.h"
#include "core/IOException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivan::platform {
namespace {

// Uses lstat so that a symbolic link reports its own mode, not its target's. The 07777 mask keeps
// setuid, setgid and sticky along with the permission bits, so a comparison with 0700 also fails
// if one of those is set.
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
    // Must stay below m_root: members are initialised in declaration order, and Data() and Cache()
    // read m_root.
    ApplicationData m_data{Data(), Cache()};
};

TEST_F(ApplicationDataTest, FoldersAreMadeOnFirstUseAndTheTemporaryOneIsPrivate) {
    const QString local = m_data.LocalFolder();
    // canonicalFilePath() is empty for a path that does not exist, so a match with a non-empty
    // result also shows that the folder was made. It resolves links in the root's own path too.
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
             // The loop has already made a real folder under this name, and QFile::link does not
             // replace an existing entry, so the cache is cleared first.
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
        // All cases share one cache path, so each starts by wiping what the previous one left and
        // making the application folder anew.
        ASSERT_TRUE(QDir(Cache()).removeRecursively() || !QFileInfo::exists(Cache())) << c.name;
        ASSERT_TRUE(QDir().mkpath(Cache() + "/brivan")) << c.name;
        // A case that could not be set up is skipped, not failed; this is how the ownership case
        // drops out of an unprivileged run.
        if (!c.arrange()) {
            continue;
        }
        try {
            m_data.TemporaryFolder();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const IOException &error) {
            // The message has to contain part of the refused path, so that whoever reads it can
            // tell which folder is meant.
            EXPECT_NE(std::string(error.what()).find("/brivan"), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

// A process of this user keeps swapping the folder's name with a link to a folder that is not
// private. Whatever it hits, the path given back is that of a folder that was checked, never the
// link's target.
TEST(PrivateFolderTest, ThePathGivenBackIsThatOfTheFolderThatWasChecked) {
    QTemporaryDir root;
    QTemporaryDir open;
    // Mode 0755 marks the link's target as not private. It is read again at the end: a chmod that
    // went through the link would have turned it into 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    const QString opened = QFileInfo(open.path()).canonicalFilePath();
    const QByteArray name = QFile::encodeName(root.filePath("private"));
    const QByteArray link = QFile::encodeName(root.filePath("link"));
    // RENAME_EXCHANGE needs both names to exist, so the folder and the link are made before the
    // thread starts. The swap is atomic, so the name is never absent, only one or the other.
    ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(opened).constData(), link.constData()), 0);

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE);
        }
    });
    int checked = 0;
    int wrong = 0;
    for (int i = 0; i < 20000 && wrong == 0; ++i) {
        try {
            wrong += EnsurePrivateFolder(QFile::decodeName(name)) == opened ? 1 : 0;
            ++checked;
        } catch (const IOException &) {
            // The name was the link when it was looked at: refused, as it must be.
        }
    }
    // Has to come before join(), which would otherwise wait forever on the swapping loop.
    stop = true;
    swapper.join();
    EXPECT_EQ(wrong, 0) << "the link's target was given back as the private folder";
    // If every round had been refused, wrong would be 0 without a single path having been
    // compared.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(ModeOf(opened), 0755u);
}

} // namespace
} // namespace brivan::platform
