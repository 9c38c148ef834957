/*
 * Tests the folder handle by doing work through it and then looking at the disk by path. The
 * fixture holds one private folder and keeps a second directory outside it as the place where
 * links lead, so anything that escapes the held folder shows up there. The tests cover which names
 * are accepted, removal of trees, files that become permanent only on Close, and reuse of existing
 * subfolders.
 */
#include "appdata/PrivateFolder.h"
#include "core/IOException.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brivan::platform {
namespace {

using brivan::test::EntriesOf;

// ASSERT_TRUE returns from this helper only, so the calling test carries on after a failed open,
// with the failure recorded.
void Write(const QString &path, const QByteArray &bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class FolderHandleTest : public ::testing::Test {
protected:
    QTemporaryDir m_root;
    QTemporaryDir m_outside;
    FolderHandle m_folder = FolderHandle::OpenPrivate(m_root.filePath("held"));
};

TEST_F(FolderHandleTest, NamesOfMoreThanOneEntryAreRefused) {
    // The last name has a null character inside it: taken as a C string it would end early and
    // mean the entry "a".
    for (const QString &name : {QString(), QString("."), QString(".."), QString("a/b"), QString("/etc"),
                                QString("a") + QChar(0) + "b"}) {
        EXPECT_THROW(m_folder.MakeFolder(name), IOException) << name.toStdString();
        EXPECT_THROW(m_folder.CreateNewFile(name), IOException) << name.toStdString();
        EXPECT_THROW(m_folder.RemoveTree(name), IOException) << name.toStdString();
    }
    EXPECT_EQ(EntriesOf(m_folder.Path()), QStringList());
}

TEST_F(FolderHandleTest, RemovingATreeRemovesLinksWithoutFollowingThem) {
    Write(m_outside.filePath("kept.txt"));
    QDir().mkpath(m_folder.PathOf("tree/a/b"));
    Write(m_folder.PathOf("tree/a/b/file"));
    // Opening a fifo for reading normally waits for a writer, so a removal that opened every entry
    // that way would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_folder.PathOf("tree/a/fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(m_outside.path(), m_folder.PathOf("tree/folder-link")));
    ASSERT_TRUE(QFile::link(m_outside.filePath("kept.txt"), m_folder.PathOf("tree/a/file-link")));
    ASSERT_TRUE(QFile::link(m_outside.path(), m_folder.PathOf("top-link")));

    EXPECT_TRUE(m_folder.RemoveTree("tree"));
    EXPECT_TRUE(m_folder.RemoveTree("top-link"));
    // A name that does not exist counts as removed.
    EXPECT_TRUE(m_folder.RemoveTree("missing"));
    EXPECT_EQ(EntriesOf(m_folder.Path()), QStringList());
    EXPECT_EQ(EntriesOf(m_outside.path()), QStringList{"kept.txt"});
}

TEST_F(FolderHandleTest, ANewFileCountsOnlyOnceClosed) {
    {
        // Goes out of scope without Close(), so its entry must be gone from the folder even though
        // bytes were written.
        NewFile abandoned = m_folder.CreateNewFile("abandoned");
        abandoned.Write("half");
    }
    NewFile done = m_folder.CreateNewFile("done");
    done.Write("whole");
    done.Close();
    EXPECT_EQ(EntriesOf(m_folder.Path()), QStringList{"done"});
    EXPECT_THROW(m_folder.CreateNewFile("done"), IOException) << "an existing file was replaced";
    // The link dangles on purpose: a plain creating open would follow it and make the target
    // outside the folder.
    ASSERT_TRUE(QFile::link(m_outside.filePath("target"), m_folder.PathOf("link")));
    EXPECT_THROW(m_folder.WriteNewFile("link", "through"), IOException);
    EXPECT_FALSE(QFileInfo::exists(m_outside.filePath("target"))) << "a link was written through";
}

// Another process of this user renames the folder and puts a link to elsewhere in its place: what
// the handle makes and writes still lands in the folder it holds.
TEST_F(FolderHandleTest, WorkThroughTheHandleStaysInTheFolderItHolds) {
    const QString path = m_folder.Path();
    ASSERT_TRUE(QDir().rename(path, path + "-moved"));
    ASSERT_TRUE(QFile::link(m_outside.path(), path));

    // The old path now leads to m_outside, so a handle that looked its path up again would create
    // "sub" there.
    m_folder.MakeFolder("sub").WriteNewFile("file", "bytes");
    EXPECT_EQ(EntriesOf(m_outside.path()), QStringList());
    EXPECT_TRUE(QFileInfo::exists(path + "-moved/sub/file"));
}

TEST_F(FolderHandleTest, AnExistingSubfolderMustBePrivateAndNoLink) {
    ASSERT_TRUE(QFile::link(m_outside.path(), m_folder.PathOf("link")));
    EXPECT_THROW(m_folder.MakeFolder("link", true), IOException);
    EXPECT_THROW(m_folder.OpenFolder("link"), IOException);
    QDir().mkpath(m_folder.PathOf("wide"));
    ASSERT_EQ(::chmod(QFile::encodeName(m_folder.PathOf("wide")).constData(), 0777), 0);
    // With true, an existing folder is accepted and narrowed from 0777 to 0700; without it, as in
    // the last check, the same name is refused.
    m_folder.MakeFolder("wide", true);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(m_folder.PathOf("wide")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_THROW(m_folder.MakeFolder("wide"), IOException) << "an existing folder was taken as new";
}

} // namespace
} // namespace brivan::platform
