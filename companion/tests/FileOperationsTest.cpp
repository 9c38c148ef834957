#include "FileOperations.h"

#include "appdata/PrivateFolder.h"

#include "CallOutcome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivan::companion {
namespace {

using brivan::test::Outcome;
using brivan::test::ReadFile;
using brivan::test::WriteFile;

QByteArray Native(const QString &path) {
    return QFile::encodeName(path);
}

// What lies at the path, seen without following a link.
std::string KindAt(const QString &path) {
    struct stat info {};
    if (::lstat(Native(path).constData(), &info) != 0) {
        return "missing";
    }
    return S_ISLNK(info.st_mode)   ? "link"
           : S_ISDIR(info.st_mode) ? "folder"
           : S_ISREG(info.st_mode) ? "file"
                                   : "other";
}

// The companion's two roots, a folder outside both with a secret in it, and operations whose
// checks can be raced by whatever the test puts between them and the work.
class FileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_output = QFileInfo(m_outputDir.path()).canonicalFilePath();
        m_temp = platform::EnsurePrivateFolder(m_tempParent.filePath("temp"));
        WriteFile(m_elsewhere.filePath("secret"), "S");
    }

    FileOperations Operations(std::function<void()> afterChecks = {}) const {
        return FileOperations(PathGuard(m_output, m_temp), std::move(afterChecks));
    }

    QString Temp(const QString &name) const { return m_temp + "/" + name; }
    QString Out(const QString &name) const { return m_output + "/" + name; }
    QString Secret() const { return m_elsewhere.filePath("secret"); }

    QTemporaryDir m_outputDir;
    QTemporaryDir m_tempParent;
    QTemporaryDir m_elsewhere;
    QString m_output;
    QString m_temp;
};

// A folder of the source's path is swapped, after the checks, for a real folder holding a link or
// a folder under the same name: the move must not bring either into the work folder, and must put
// back what it moved.
TEST_F(FileOperationsTest, AMoveRefusesWhatIsNotTheFileThatWasChecked) {
    struct Case {
        const char *name;
        std::function<void(const QString &)> plant; // puts the impostor at this path
        std::string kind;
    };
    const std::vector<Case> cases{
        {"a symbolic link", [&](const QString &at) { ASSERT_TRUE(QFile::link(Secret(), at)); }, "link"},
        {"a whole folder",
         [&](const QString &at) {
             ASSERT_TRUE(QDir().mkpath(at));
             WriteFile(at + "/inside", "I");
         },
         "folder"},
    };
    for (const Case &c : cases) {
        for (const bool all : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (all ? " (move-all)" : " (move)"));
            ASSERT_TRUE(QDir(m_temp).removeRecursively() && QDir().mkpath(Temp("d")) &&
                        QDir().mkpath(Temp("swap")) && QDir().mkpath(Temp("work")));
            WriteFile(Temp("d/f.png"), "F");
            c.plant(Temp("swap/f.png"));
            const auto swap = [&] {
                ASSERT_EQ(::renameat2(AT_FDCWD, Native(Temp("d")).constData(), AT_FDCWD,
                                      Native(Temp("swap")).constData(), RENAME_EXCHANGE),
                          0);
            };
            const FileOperations operations = Operations(swap);
            const std::string outcome = Outcome([&] {
                all ? operations.MoveAll({Temp("d/f.png")}, Temp("work"))
                    : operations.Move(Temp("d/f.png"), Temp("work/f.png"));
            });
            EXPECT_NE(outcome.find("changed after it was checked"), std::string::npos) << outcome;
            EXPECT_EQ(KindAt(Temp("work/f.png")), "missing");
            EXPECT_EQ(KindAt(Temp("d/f.png")), c.kind) << "what was moved is not back in its place";
            EXPECT_EQ(ReadFile(Temp("swap/f.png")), "F");
        }
    }
}

// The same, raced for real: another process of this user keeps swapping the two folders while
// the companion moves. Whatever arrives in the work folder is the regular file.
TEST_F(FileOperationsTest, AMoveRacedBySwappedFoldersOnlyEverMovesTheRegularFile) {
    ASSERT_TRUE(QDir().mkpath(Temp("d")) && QDir().mkpath(Temp("swap")) && QDir().mkpath(Temp("work")));
    WriteFile(Temp("d/f.png"), "F");
    ASSERT_TRUE(QFile::link(Secret(), Temp("swap/f.png")));
    const QByteArray a = Native(Temp("d"));
    const QByteArray b = Native(Temp("swap"));
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
        }
    });
    const FileOperations operations = Operations();
    int moved = 0;
    int wrong = 0;
    for (int i = 0; i < 3000 && wrong == 0; ++i) {
        const QString target = Temp("work/" + QString::number(i) + ".png");
        if (Outcome([&] { operations.Move(Temp("d/f.png"), target); }) != "done") {
            continue;
        }
        ++moved;
        wrong += KindAt(target) == "file" && ReadFile(target) == "F" ? 0 : 1;
        // The file left one of the two folders: a new one takes its place there.
        bool replaced = false;
        while (!replaced) {
            for (const char *folder : {"d", "swap"}) {
                const int fd = ::open(Native(Temp(QString(folder) + "/f.png")).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
                if (fd >= 0) {
                    replaced = ::write(fd, "F", 1) == 1;
                    ::close(fd);
                    break;
                }
            }
        }
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(wrong, 0) << "a link arrived in the work folder in place of the file";
    EXPECT_GT(moved, 0);
    EXPECT_EQ(ReadFile(Secret()), "S");
}

// A request that is refused makes nothing: no target folder, no part of one.
TEST_F(FileOperationsTest, ARefusedRequestMakesNoFolder) {
    WriteFile(Out("a.png"), "A");
    ASSERT_TRUE(QDir().mkpath(Out("sub")));
    WriteFile(Out("sub/a.png"), "A2");
    QString deep = Temp("deep");
    while (Native(deep).size() < PATH_MAX) {
        deep += "/" + QString(200, 'd');
    }
    struct Case {
        const char *name;
        QStringList sources;
        QString target;
        const char *reason;
    };
    const std::vector<Case> cases{
        {"two sources of one name", {Out("a.png"), Out("sub/a.png")}, Temp("renditions"), "same name"},
        {"a target folder in a missing folder",
         {Out("a.png")},
         Temp("removed/renditions"),
         "its folder does not exist"},
        {"a target folder longer than the system allows",
         {Out("a.png")},
         deep,
         "longer than the system allows"},
        {"a name longer than the system allows",
         {Out("a.png")},
         Temp("new/" + QString(NAME_MAX + 1, 'n')),
         "a name in it is longer than the system allows"},
        {"a missing source", {Out("a.png"), Out("none.png")}, Temp("new/renditions"), "no such file"},
    };
    for (const Case &c : cases) {
        const std::string outcome = Outcome([&] { Operations().CopyAll(c.sources, c.target); });
        EXPECT_NE(outcome.find(c.reason), std::string::npos) << c.name << ": " << outcome;
        EXPECT_EQ(QDir(m_temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << c.name;
    }
}

// One request names files of several folders, in any order: each file is copied from its own
// folder, and each is checked on its own however many files of its folder were checked before.
TEST_F(FileOperationsTest, ARequestOverSeveralFoldersTakesEachFileFromItsOwn) {
    ASSERT_TRUE(QDir().mkpath(Out("a")) && QDir().mkpath(Out("b/c")));
    WriteFile(Out("a/x.png"), "X");
    WriteFile(Out("b/c/y.png"), "Y");
    WriteFile(Out("a/z.png"), "Z");
    WriteFile(Out("w.png"), "W");
    ASSERT_TRUE(QFile::link(Secret(), Out("a/link.png")));
    ASSERT_EQ(::mkfifo(Native(Out("a/pipe.png")).constData(), 0600), 0);

    Operations().CopyAll({Out("a/x.png"), Out("b/c/y.png"), Out("a/z.png"), Out("w.png")}, Temp("new"));
    for (const auto &[name, content] : std::vector<std::pair<QString, QByteArray>>{
             {"x.png", "X"}, {"y.png", "Y"}, {"z.png", "Z"}, {"w.png", "W"}}) {
        EXPECT_EQ(ReadFile(Temp("new/" + name)), content) << name.toStdString();
    }

    struct Case {
        const char *name;
        QString source;
        const char *reason;
    };
    const std::vector<Case> cases{
        {"a link beside a checked file", Out("a/link.png"), "is a symbolic link"},
        {"a pipe beside a checked file", Out("a/pipe.png"), "not a regular file"},
        {"a missing file beside a checked file", Out("a/none.png"), "no such file"},
    };
    for (const Case &c : cases) {
        const std::string outcome = Outcome([&] {
            Operations().CopyAll({Out("a/x.png"), c.source}, Temp("refused"));
        });
        EXPECT_NE(outcome.find(c.reason), std::string::npos) << c.name << ": " << outcome;
        EXPECT_EQ(KindAt(Temp("refused")), "missing") << c.name;
    }
}

// The guard checks names, not data: a second name of a file outside both roots, made inside the
// output folder, would have the companion copy that file into the bundle.
TEST_F(FileOperationsTest, ACopyRefusesASourceWithASecondName) {
    ASSERT_EQ(::link(Native(Secret()).constData(), Native(Out("linked.png")).constData()), 0);
    const std::string outcome =
        Outcome([&] { Operations().CopyAll({Out("linked.png")}, Temp("renditions")); });
    EXPECT_NE(outcome.find("Refused \"" + Out("linked.png").toStdString() + "\": it has more than one name"),
              std::string::npos)
        << outcome;
    EXPECT_EQ(KindAt(Temp("renditions/linked.png")), "missing");
}

} // namespace
} // namespace brivan::companion
