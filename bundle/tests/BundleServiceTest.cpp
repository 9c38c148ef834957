// The bundle writer with the companion's real file work in this process: what lands in the archive
// and in which order, what the companion is asked, and that nothing of a failed bundle stays.
#include "BundleTestSupport.h"
#include "support/CompanionFiles.h"

#include "BundleDocuments.h"
#include "CallOutcome.h"
#include "CapturedLog.h"
#include "NamedCase.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/IOException.h"
#include "writer/BundleService.h"
#include "writer/BundleWriteException.h"
#include "writer/TemporaryDirectory.h"
#include "writer/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

namespace brivan::bundle {
namespace {

using brivan::test::EntriesOf;
using brivan::test::Outcome;
using brivan::test::ReadFile;
using brivan::test::WaitFor;
using test::CompanionFiles;
using test::Json;
using xd::GetRenditionsLogic::Data;

// One archive member as libzip reports it: method is a ZIP_CM_ constant and bytes is the content
// after decompression.
struct Entry {
    std::string name;
    int method;
    QByteArray bytes;
};

// The archive as libzip reads it back: its entries in order, with their compression and content.
std::vector<Entry> ReadArchive(const QString &path) {
    std::vector<Entry> entries;
    int error = 0;
    // ZIP_CHECKCONS makes libzip run stricter consistency checks while opening, so a damaged
    // structure fails here and not later at a single entry.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": libzip error " << error;
        // The empty result lets the caller go on to its own checks, which then fail too, in place
        // of a crash on a null archive.
        return entries;
    }
    // Entries come in the order of the archive's directory. Tests index into the result by
    // position, so this order must be kept.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // The buffer starts without defined content, so the read below has to deliver exactly
        // stat.size bytes for the comparison to mean anything.
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(file, bytes.data(), stat.size), static_cast<zip_int64_t>(stat.size)) << stat.name;
        zip_fclose(file);
        // The name is copied here, because stat.name points into memory of the archive and is gone
        // after zip_discard.
        entries.push_back({stat.name, stat.comp_method, bytes});
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return entries;
}

std::vector<std::string> Names(const std::vector<Entry> &entries) {
    std::vector<std::string> names;
    for (const Entry &entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Gives each test its own folders, captured log, companion and service, and a document with the
// single empty artboard "board". The companion is shared with the service, so a test can set its
// before hook after the service was built and can read the calls it received.
class BundleServiceTest : public ::testing::Test {
protected:
    BundleServiceTest() {
        QDir().mkpath(Output());
        m_files = std::make_shared<CompanionFiles>(Output(), m_data.TemporaryFolder());
        m_service = std::make_unique<BundleService>(m_files, m_log.Logger(), m_data);
        m_document.Artboards.push_back(
            test::ReadArtboard(Json{{"id", "board"},
                                    {"type", "artboard"},
                                    {"name", "Board"},
                                    {"opacity", 1},
                                    {"bounds", {{"x", 0}, {"y", 0}, {"w", 40}, {"h", 30}}},
                                    {"children", Json::array()}}));
    }

    QString Output() const { return m_root.filePath("output"); }
    // Each bundle gets a folder of its own below this one; a failed bundle is expected to leave no
    // entry in it.
    QString Bundles() const { return m_data.TemporaryFolder() + "/brivan/xd"; }

    // A file the design application rendered, with its own content.
    QString Render(const QString &relative, QByteArray content = {}) const {
        const QString path = Output() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Without given content the text contains the relative path, so files with different paths
        // differ and a mix-up shows in the archive.
        file.write(content.isEmpty() ? ("rendered " + relative).toUtf8() : content);
        return QFileInfo(path).absoluteFilePath();
    }

    // Builds one plan entry: the file rendered is to end up as fileName inside subfolder. The
    // rendition is always a PNG of the node "board", whatever the file extension says.
    static Data Planned(const QString &fileName, const QString &subfolder, const QString &rendered) {
        Data entry;
        entry.RequiredFileName = fileName;
        entry.RequiredSubfolder = subfolder;
        entry.RenderedByXdFileName = rendered;
        auto png = std::make_shared<xd::PngRendition>();
        png->NodeId = "board";
        png->Scale = 1;
        entry.Rendition = png;
        return entry;
    }

    // Waits until the bundle is done and returns the path of the archive; a failure comes out as
    // the exception it was raised with, which Outcome and EXPECT_THROW rely on.
    QString Create(std::vector<Data> plan, const QString &artboard = "board") {
        return WaitFor(m_service->CreateBundle(m_document, artboard, std::move(plan), {}));
    }

    // The order of the members matters: m_data takes its paths from m_root, and destruction runs
    // backwards, so the service and the companion are gone before the temporary folder is removed.
    QTemporaryDir m_root;
    platform::ApplicationData m_data{m_root.filePath("data"), m_root.filePath("cache")};
    // Debug level and the "%l %v" pattern give lines of level and message only, without a time, so
    // whole logs can be compared as text.
    brivan::test::LogCapture m_log{spdlog::level::debug, "%l %v"};
    std::shared_ptr<CompanionFiles> m_files;
    std::unique_ptr<BundleService> m_service;
    xd::Document m_document;
};

TEST_F(BundleServiceTest, PacksTheDocumentsThenThePlanIntoTheArchiveAndKeepsOnlyIt) {
    // Two subfolders carry blanks around them. They are trimmed: " " means the work folder itself,
    // and " android/drawable-xhdpi " loses both blanks.
    const std::vector<Data> plan{
        Planned("preview.png", "", Render("1/0-board.png")),
        Planned("document.png", " ", Render("1/1-board.png")),
        Planned("icon.png", " android/drawable-xhdpi ", Render("1/2-icon.png")),
        Planned("icon.svg", "android/drawable", Render("1/3-icon.svg")),
    };
    const QString archive = Create(plan);

    const QString root = QFileInfo(archive).path();
    // The service returns a path with links resolved, so the expected parent has to be resolved as
    // well before the two are compared.
    EXPECT_EQ(QFileInfo(root).path(), QFileInfo(Bundles()).canonicalFilePath());
    EXPECT_EQ(QFileInfo(archive).fileName(), "bundle.zip");
    EXPECT_EQ(EntriesOf(root), QStringList{"bundle.zip"}) << "the work and renditions folders stay";

    const std::vector<Entry> entries = ReadArchive(archive);
    // Five documents come first, then the plan's files in plan order under their required names.
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"work/assets_bounds.json", "work/colors.json", "work/document.json",
                                        "work/flow.json", "work/fonts.json", "work/preview.png",
                                        "work/document.png", "work/android/drawable-xhdpi/icon.png",
                                        "work/android/drawable/icon.svg"}));
    for (const Entry &entry : entries) {
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name;
    }
    // The expected documents come from a second, direct conversion of the same input. That run has
    // its own timestamp, so the field is removed on both sides before comparing.
    const auto documents = ConvertArtboard(*m_document.Artboards.front(), plan, {});
    for (const BundleFile &document : documents) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry &entry) {
            return entry.name == "work/" + document.Name.toStdString();
        });
        // Stops before found is dereferenced below.
        ASSERT_NE(found, entries.end()) << document.Name.toStdString();
        EXPECT_FALSE(found->bytes.startsWith("\xEF\xBB\xBF")) << "a byte-order mark in " << found->name;
        Json written = Json::parse(found->bytes.toStdString());
        Json expected = Json::parse(document.Json);
        // Not every document has to be an object, and erasing by key works only on one.
        if (written.is_object()) {
            written.erase("timestamp");
            expected.erase("timestamp");
        }
        EXPECT_EQ(written, expected) << found->name;
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // The first five entries are the documents, so plan entry i is archive entry 5 + i.
        EXPECT_EQ(entries[5 + i].bytes, ReadFile(plan[i].RenderedByXdFileName)) << entries[5 + i].name;
    }

    // One copy-all of every rendered file in plan order, then one move per entry into its place.
    const std::vector<CompanionFiles::Call> &calls = m_files->Calls();
    // The four rendered files have different names, so a single copy-all can take them into one
    // folder; with four moves that makes five calls.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].action, "copy-all");
    EXPECT_EQ(calls[0].target, root + "/renditions");
    QStringList rendered;
    for (const Data &entry : plan) {
        rendered << entry.RenderedByXdFileName;
    }
    EXPECT_EQ(calls[0].sources, rendered);
    const QString work = root + "/work";
    const QStringList targets{work + "/preview.png", work + "/document.png",
                              work + "/android/drawable-xhdpi/icon.png", work + "/android/drawable/icon.svg"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[1 + i].action, "move");
        // The copy still has its rendered name; only the move gives it the required one, such as
        // 0-board.png becoming preview.png.
        EXPECT_EQ(calls[1 + i].sources,
                  QStringList{root + "/renditions/" + QFileInfo(rendered[i]).fileName()});
        EXPECT_EQ(calls[1 + i].target, targets[i]);
    }

    // A directory is created just before the first move that needs it. The first two files go
    // straight into the work folder, so no such lines precede them.
    const QStringList expected{
        "debug Move renditions to " + root + "/renditions",
        "debug Renditions moved to " + root + "/renditions",
        "debug Move file from " + root + "/renditions/0-board.png to " + targets[0],
        "debug Move file from " + root + "/renditions/1-board.png to " + targets[1],
        "debug Create directory at " + work + "/android/drawable-xhdpi within " + work,
        "debug Directory created at " + work + "/android/drawable-xhdpi",
        "debug Move file from " + root + "/renditions/2-icon.png to " + targets[2],
        "debug Create directory at " + work + "/android/drawable within " + work,
        "debug Directory created at " + work + "/android/drawable",
        "debug Move file from " + root + "/renditions/3-icon.svg to " + targets[3],
    };
    // The whole log is compared, so an extra line or a changed order fails as well.
    EXPECT_EQ(m_log.Text(), (expected.join('\n') + '\n').toStdString());
}

TEST_F(BundleServiceTest, RenderedFilesOfOneNameAreCopiedApartAndEachLandsInItsPlace) {
    const std::vector<Data> plan{
        Planned("preview.png", "", Render("a/rendition.png", "first")),
        Planned("document.png", "", Render("b/rendition.png", "second")),
        Planned("icon.pdf", "ios", Render("c/other.pdf", "third")),
        Planned("icon.png", "ios", Render("d/rendition.png", "fourth")),
    };
    const QString archive = Create(plan);
    const QString renditions = QFileInfo(archive).path() + "/renditions";

    const std::vector<CompanionFiles::Call> &calls = m_files->Calls();
    ASSERT_GE(calls.size(), 3u);
    // Files of the same name cannot share a folder. Each one goes to the first numbered folder
    // that has no file of its name yet: the three rendition.png files take 1, 2 and 3, and
    // other.pdf fits into 1 beside the first. The copies are then made per folder, which is why
    // the third file is copied before the second.
    const std::vector<std::pair<QString, QStringList>> copies{
        {renditions + "/1", {plan[0].RenderedByXdFileName, plan[2].RenderedByXdFileName}},
        {renditions + "/2", {plan[1].RenderedByXdFileName}},
        {renditions + "/3", {plan[3].RenderedByXdFileName}},
    };
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(calls[i].action, "copy-all");
        EXPECT_EQ(calls[i].target, copies[i].first);
        EXPECT_EQ(calls[i].sources, copies[i].second);
    }
    const std::vector<Entry> entries = ReadArchive(archive);
    // Five documents and four files; the checks below index up to 8.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[5].bytes, "first");
    EXPECT_EQ(entries[6].bytes, "second");
    EXPECT_EQ(entries[7].bytes, "third");
    EXPECT_EQ(entries[8].bytes, "fourth");
    EXPECT_EQ(EntriesOf(QFileInfo(archive).path()), QStringList{"bundle.zip"});
}

// A single plan entry that has to be refused. The name in the base becomes part of the test's
// name.
struct RefusedCase : brivan::test::NamedCase {
    QString fileName;
    QString subfolder;
    QString rendered; // relative to the output folder; "-" for none
};

// Adds the parameter to the fixture, so every case runs with fresh folders and an empty list of
// calls.
class RefusedPlanTest : public BundleServiceTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPlanTest, NothingIsMadeOrAskedFor) {
    const RefusedCase &c = GetParam();
    // A good entry comes first, so the test also shows that the whole plan is checked before the
    // companion is asked to copy anything.
    std::vector<Data> plan{Planned("preview.png", "", Render("1/0.png"))};
    // "-" stands for an empty path. The case "1/" ends in a separator and so names a folder, not a
    // file.
    plan.push_back(
        Planned(c.fileName, c.subfolder, c.rendered == "-" ? QString() : Output() + "/" + c.rendered));
    const std::string outcome = Outcome([&] { Create(plan); });
    // Outcome gives "done" when nothing is thrown. The text of the refusal is left open here; only
    // that there is one counts.
    EXPECT_NE(outcome, "done");
    EXPECT_TRUE(m_files->Calls().empty()) << "the companion was asked";
    EXPECT_EQ(EntriesOf(Bundles()), QStringList()) << outcome;
}

// A file name must be one plain path component, and a subfolder must be relative with no empty,
// "." or ".." part. The name with a NUL is joined from pieces because a literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedPlanTest,
    ::testing::Values(RefusedCase{{"parent file"}, "..", "ios", "1/a.png"},
                      RefusedCase{{"dot file"}, ".", "", "1/a.png"},
                      RefusedCase{{"empty file"}, "", "ios", "1/a.png"},
                      RefusedCase{{"file with slash"}, "a/b.png", "", "1/a.png"},
                      RefusedCase{{"file with backslash"}, "..\\b.png", "", "1/a.png"},
                      RefusedCase{{"file with nul"}, QString("a") + QChar(0) + "b", "", "1/a.png"},
                      RefusedCase{{"absolute folder"}, "a.png", "/tmp", "1/a.png"},
                      RefusedCase{{"backslash folder"}, "a.png", "\\ios", "1/a.png"},
                      RefusedCase{{"climbing folder"}, "a.png", "ios/../..", "1/a.png"},
                      RefusedCase{{"dot folder"}, "a.png", "./ios", "1/a.png"},
                      RefusedCase{{"doubled separator"}, "a.png", "ios//x", "1/a.png"},
                      RefusedCase{{"trailing separator"}, "a.png", "ios/", "1/a.png"},
                      RefusedCase{{"no rendered file"}, "a.png", "ios", "-"},
                      RefusedCase{{"rendered folder"}, "a.png", "ios", "1/"}),
    brivan::test::CaseName);

TEST_F(BundleServiceTest, AFailedMoveIsLoggedAsTwoErrorLinesAndLeavesNothing) {
    // At this level the debug lines about moves and directories are dropped, so the captured text
    // holds just the two error lines.
    m_log.Logger()->set_level(spdlog::level::err);
    m_service = std::make_unique<BundleService>(m_files, m_log.Logger(), m_data);
    // The hook runs before the companion does its work, so throwing here stands for a move that
    // failed with nothing moved. By then the first file is already in place and has to be cleaned
    // up too.
    m_files->before = [](const CompanionFiles::Call &call) {
        if (call.action == "move" && call.target.endsWith("/ios/icon.png")) {
            throw std::runtime_error("Cannot move: No space left on device");
        }
    };
    const std::string outcome = Outcome([&] {
        Create(
            {Planned("preview.png", "", Render("1/0.png")), Planned("icon.png", "ios", Render("1/1.png"))});
    });
    EXPECT_EQ(outcome, "Cannot move: No space left on device");
    EXPECT_EQ(m_log.Text(), "error Failed to move file\nerror Cannot move: No space left on device\n");
    EXPECT_EQ(EntriesOf(Bundles()), QStringList());
}

TEST_F(BundleServiceTest, CopiesMadeBeforeAFailedCopyDoNotStay) {
    // Both rendered files are called r.png, so the second needs a copy-all of its own into
    // renditions/2. The first copy has already succeeded when this one is refused.
    m_files->before = [](const CompanionFiles::Call &call) {
        if (call.action == "copy-all" && call.target.endsWith("/renditions/2")) {
            throw std::runtime_error("Refused");
        }
    };
    EXPECT_EQ(Outcome([&] {
                  Create({Planned("preview.png", "", Render("a/r.png")),
                          Planned("document.png", "", Render("b/r.png"))});
              }),
              "Refused");
    // The refused call is recorded as well, and no move follows it.
    EXPECT_EQ(m_files->Calls().size(), 2u);
    EXPECT_EQ(EntriesOf(Bundles()), QStringList());
}

// Another process of this user changes the work folder while the bundle is written: what reaches
// the archive is only what the writer put there.
TEST_F(BundleServiceTest, AFileReplacedAfterItsMoveIsNotPacked) {
    QString work;
    // By the time document.png is about to move, preview.png already lies in the work folder. It
    // is removed and another file takes its name, so a check by name alone would not notice.
    m_files->before = [&](const CompanionFiles::Call &call) {
        if (call.action == "move" && call.target.endsWith("/document.png")) {
            work = QFileInfo(call.target).path();
            QFile::remove(work + "/preview.png");
            // The file is closed at the end of this block, so its content is on disk before the
            // writer goes on.
            QFile forged(work + "/preview.png");
            ASSERT_TRUE(forged.open(QIODevice::WriteOnly));
            forged.write("forged");
        }
    };
    const std::string outcome = Outcome([&] {
        Create(
            {Planned("preview.png", "", Render("1/0.png")), Planned("document.png", "", Render("1/1.png"))});
    });
    // The whole bundle has to fail; leaving out the replaced file or packing its new content would
    // both be wrong.
    EXPECT_NE(outcome, "done");
    EXPECT_EQ(EntriesOf(Bundles()), QStringList()) << "a partial archive or its folder stays";
}

TEST_F(BundleServiceTest, ASubfolderSwappedForALinkLeadsNoFileElsewhere) {
    QTemporaryDir elsewhere;
    // Just before the move, the subfolder the writer made is renamed and a link to another folder
    // takes its place. A move that resolved the path again would follow the link and put the file
    // there.
    m_files->before = [&](const CompanionFiles::Call &call) {
        if (call.action == "move" && call.target.endsWith("/ios/icon.png")) {
            const QString folder = QFileInfo(call.target).path();
            ASSERT_TRUE(QDir().rename(folder, folder + "-moved"));
            ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
        }
    };
    EXPECT_NE(Outcome([&] {
                  Create({Planned("preview.png", "", Render("1/0.png")),
                          Planned("icon.png", "ios", Render("1/1.png"))});
              }),
              "done");
    EXPECT_EQ(EntriesOf(elsewhere.path()), QStringList()) << "a file was moved through the link";
    EXPECT_EQ(EntriesOf(Bundles()), QStringList());
}

TEST_F(BundleServiceTest, LeftoversOfAnEarlierRunAreRemovedByTheRunsFirstBundleOnly) {
    QTemporaryDir outside;
    QFile kept(outside.filePath("kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    // The folder is named like a bundle's own, with a UUID, and has nested content, as an
    // interrupted run could leave it.
    QDir().mkpath(Bundles() + "/4f0c1a52-7a0e-4f5e-9d7b-1a2b3c4d5e6f/work/ios");
    // Links lie both directly among the bundles and deep inside a leftover. Cleaning must remove
    // the links themselves and not what they lead to, which kept.txt shows.
    ASSERT_TRUE(QFile::link(outside.path(), Bundles() + "/link-to-outside"));
    ASSERT_TRUE(
        QFile::link(outside.path(), Bundles() + "/4f0c1a52-7a0e-4f5e-9d7b-1a2b3c4d5e6f/work/ios/link"));

    const QString first = Create({Planned("preview.png", "", Render("1/0.png"))});
    // The new bundle's folder is the only entry left, so the leftover folder and the link are both
    // gone.
    EXPECT_EQ(EntriesOf(Bundles()), QStringList{QFileInfo(first).dir().dirName()});
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("kept.txt"))) << "a link was followed";

    // A bundle of this run that is still wanted is never taken for a leftover.
    const QString second = Create({Planned("preview.png", "", Render("2/0.png"))});
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
}

TEST_F(BundleServiceTest, RemoveBundleRemovesOnlyArchivesItWrote) {
    const QString archive = Create({Planned("preview.png", "", Render("1/0.png"))});
    QTemporaryDir other;
    // The folder name and file name have the right form, but the path lies outside the bundles
    // folder.
    const QString foreign = other.filePath("4f0c1a52-7a0e-4f5e-9d7b-1a2b3c4d5e6f/bundle.zip");
    // This one lies inside the bundles folder, but "keep" is not a name the service gives.
    const QString notARoot = Bundles() + "/keep/bundle.zip";
    for (const QString &path : {foreign, notARoot}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    m_service->RemoveBundle(foreign);
    m_service->RemoveBundle(notARoot);
    // Starts with a folder name of the right form and then climbs to "keep", so a check that
    // compared only the beginning of the path would accept it.
    m_service->RemoveBundle(Bundles() + "/4f0c1a52-7a0e-4f5e-9d7b-1a2b3c4d5e6f/../keep/bundle.zip");
    EXPECT_TRUE(QFileInfo::exists(foreign));
    EXPECT_TRUE(QFileInfo::exists(notARoot));
    EXPECT_TRUE(QFileInfo::exists(archive));

    m_service->RemoveBundle(archive);
    // The archive goes together with its folder; "keep" is the one entry left.
    EXPECT_EQ(EntriesOf(Bundles()), QStringList{"keep"});
    // Removing an archive that is already gone must pass quietly.
    m_service->RemoveBundle(archive);
}

TEST_F(BundleServiceTest, AnArtboardTheDocumentDoesNotHaveIsRefused) {
    EXPECT_EQ(Outcome([&] { Create({Planned("preview.png", "", Render("1/0.png"))}, "elsewhere"); }),
              "The document has no artboard \"elsewhere\"");
    // The artboard is looked up before the companion is asked for anything.
    EXPECT_TRUE(m_files->Calls().empty());
}

TEST_F(BundleServiceTest, BundlesAreWrittenOnlyUnderAPrivateFolder) {
    const QString brivan = m_data.TemporaryFolder() + "/brivan";
    QTemporaryDir shared;
    // The folder that would hold the bundles is a link to a folder elsewhere. Writing must be
    // refused outright, with nothing made behind the link.
    ASSERT_TRUE(QFile::link(shared.path(), brivan));
    EXPECT_THROW(Create({Planned("preview.png", "", Render("1/0.png"))}), IOException);
    EXPECT_EQ(EntriesOf(shared.path()), QStringList());

    // Removes the link itself, not the folder it leads to, so that a real folder can take its
    // place.
    ASSERT_TRUE(QFile::remove(brivan));
    ASSERT_TRUE(QDir().mkpath(Bundles()));
    // A real folder that is open to every user is a different case: it is not refused, but its
    // mode is narrowed to 0700 before use.
    ASSERT_EQ(::chmod(QFile::encodeName(Bundles()).constData(), 0777), 0);
    Create({Planned("preview.png", "", Render("1/0.png"))});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Bundles()).constData(), &info), 0);
    // The mask keeps the permission, set-id and sticky bits and drops the file type, which st_mode
    // holds too.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// The archive is written through a buffer, and libzip goes back to each entry's header once its
// data is written: entries smaller and larger than the buffer, and headers that lie before what
// was already sent, all read back whole, in the order they were added.
TEST(ZipArchiveTest, EveryEntryReadsBackWholeWhateverItsSize) {
    QTemporaryDir dir;
    const auto folder = std::make_shared<const platform::FolderHandle>(
        platform::FolderHandle::OpenPrivate(dir.filePath("files")));
    // A fixed seed gives the same bytes in every run. Random bytes hardly shrink under deflate, so
    // the large entries stay large in the archive.
    QRandomGenerator random(11);
    std::vector<std::pair<std::string, QByteArray>> files;
    // The sizes run from empty to 3 MiB, with small entries after large ones. The sixth is 1048536
    // bytes: with the 30 fixed bytes of a zip local header and the 10 characters of "work/5.bin"
    // that makes exactly 1 MiB before compression.
    for (const qsizetype size : {qsizetype{0}, qsizetype{1}, qsizetype{3000}, qsizetype{3} << 20,
                                 qsizetype{70000}, qsizetype{(1 << 20) - 40}, qsizetype{5}}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &byte : bytes) {
            byte = static_cast<char>(random.bounded(256));
        }
        files.emplace_back("work/" + std::to_string(files.size()) + ".bin", bytes);
        // The entry was added to files just above, so its index is the size minus one; the loop
        // that fills the archive looks the files up under the same numbers.
        folder->WriteNewFile(QString::number(files.size() - 1), bytes.toStdString());
    }
    const auto target = platform::FolderHandle::OpenPrivate(dir.filePath("archive"));
    ZipArchive zip(target, "bundle.zip");
    for (std::size_t i = 0; i < files.size(); ++i) {
        zip.AddFile(QString::fromStdString(files[i].first), folder, QString::number(i));
    }
    zip.Finish();

    EXPECT_EQ(EntriesOf(target.Path()), QStringList{"bundle.zip"});
    const std::vector<Entry> entries = ReadArchive(target.PathOf("bundle.zip"));
    ASSERT_EQ(entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(entries[i].name, files[i].first);
        EXPECT_EQ(entries[i].method, ZIP_CM_DEFLATE) << entries[i].name;
        // Compared inside EXPECT_TRUE, so a failure prints the entry's name and not megabytes of
        // content.
        EXPECT_TRUE(entries[i].bytes == files[i].second) << entries[i].name;
    }
}

// An archive whose finishing fails, or that is never finished, leaves no file behind, whole or
// in part.
TEST(ZipArchiveTest, AnArchiveNotFinishedLeavesNoFile) {
    QTemporaryDir dir;
    const auto folder = std::make_shared<const platform::FolderHandle>(
        platform::FolderHandle::OpenPrivate(dir.filePath("files")));
    folder->WriteNewFile("a", std::string(200000, 'a'));
    folder->WriteNewFile("b", "b");
    const auto target = platform::FolderHandle::OpenPrivate(dir.filePath("archive"));
    {
        ZipArchive zip(target, "bundle.zip");
        // AddFile only registers the file; its content is read when the archive is finished, which
        // is why replacing "b" after this still matters.
        zip.AddFile("work/a", folder, "a");
        zip.AddFile("work/b", folder, "b");
        // Replaced after it was added: finishing stops at it, with the first entry written.
        ASSERT_TRUE(folder->RemoveTree("b"));
        // The new file has the same name in the same folder, so only its identity or state tells
        // it from the one that was added.
        folder->WriteNewFile("b", "forged");
        EXPECT_THROW(zip.Finish(), BundleWriteException);
        // Checked while zip still exists: the failed Finish has to leave the folder empty by
        // itself, without help from the destructor.
        EXPECT_EQ(EntriesOf(target.Path()), QStringList());
    }
    {
        ZipArchive zip(target, "bundle.zip");
        // Finish is never called here, so it is the destructor that must leave nothing behind.
        zip.AddFile("work/a", folder, "a");
    }
    EXPECT_EQ(EntriesOf(target.Path()), QStringList());
}

TEST(TemporaryDirectoryTest, RemovesOnceUnlessKeptAndNeverFails) {
    QTemporaryDir root;
    const auto parent = platform::FolderHandle::OpenPrivate(root.filePath("parent"));
    QDir().mkpath(parent.PathOf("guarded/deep"));
    {
        TemporaryDirectory guard(parent, "guarded");
        EXPECT_EQ(guard.Path(), parent.PathOf("guarded"));
        guard.Dispose();
        EXPECT_FALSE(QFileInfo::exists(parent.PathOf("guarded")));
        // The folder is made again under the same name, so that a second removal could be seen.
        QDir().mkpath(parent.PathOf("guarded"));
        guard.Dispose();
        EXPECT_TRUE(QFileInfo::exists(parent.PathOf("guarded"))) << "a second dispose removed again";
    }
    {
        TemporaryDirectory guard(parent, "guarded");
        // With Keep set, the destructor leaves the folder where it is.
        guard.Keep = true;
    }
    EXPECT_TRUE(QFileInfo::exists(parent.PathOf("guarded")));
    { TemporaryDirectory missing(parent, "missing"); }
    // Root may remove entries whatever the mode of the folder says, so this case holds only for
    // other users.
    if (::geteuid() != 0) {
        // A folder this user may not empty stays, without an error.
        QDir().mkpath(parent.PathOf("locked/inner"));
        // Mode 0500 allows listing and entering but no change, so "inner" cannot be removed. The
        // mode is widened again at the end, so that the temporary root can be cleaned up.
        ASSERT_EQ(::chmod(QFile::encodeName(parent.PathOf("locked")).constData(), 0500), 0);
        { TemporaryDirectory guard(parent, "locked"); }
        EXPECT_TRUE(QFileInfo::exists(parent.PathOf("locked/inner")));
        ::chmod(QFile::encodeName(parent.PathOf("locked")).constData(), 0700);
    }
}

} // namespace
} // namespace brivan::bundle
