#include "BundleService.h"

#include "BundleDocuments.h"
#include "BundleWriteException.h"
#include "TemporaryDirectory.h"
#include "ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace brivan::bundle {

namespace {

using platform::FolderHandle;
using xd::GetRenditionsLogic::Data;

const QString ArchiveName = QStringLiteral("bundle.zip");
const QString WorkName = QStringLiteral("work");
const QString RenditionsName = QStringLiteral("renditions");

// One entry of a folder: not empty, "." or "..", and no separator of any system ("\" is one on
// Windows, where a bundle is unpacked as well) or a character that would cut a system call's path.
bool IsEntryName(const QString &name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

bool IsRelativeFolder(const QString &folder) {
    const QStringList parts = folder.split(u'/');
    return std::all_of(parts.begin(), parts.end(), IsEntryName);
}

QString EntryOf(const Data &entry) {
    const QString subfolder = entry.RequiredSubfolder.trimmed();
    return WorkName + u'/' + (subfolder.isEmpty() ? QString() : subfolder + u'/') + entry.RequiredFileName;
}

// Every place the plan names must lie inside the work folder, and every rendered file must have a
// name its copy can take; nothing is made before the whole plan passed.
void CheckPlan(const std::vector<Data> &plan) {
    for (const Data &entry : plan) {
        const QString subfolder = entry.RequiredSubfolder.trimmed();
        if (!IsEntryName(entry.RequiredFileName) || (!subfolder.isEmpty() && !IsRelativeFolder(subfolder))) {
            throw BundleWriteException("The rendition \"" + EntryOf(entry) +
                                       "\" of the plan does not lie inside the bundle's work folder");
        }
        if (entry.RenderedByXdFileName.isEmpty()) {
            throw BundleWriteException("The rendition \"" + EntryOf(entry) + "\" has no rendered file");
        }
        if (!IsEntryName(QFileInfo(entry.RenderedByXdFileName).fileName())) {
            throw BundleWriteException("The rendered file \"" + entry.RenderedByXdFileName + "\" of \"" +
                                       EntryOf(entry) + "\" has no file name");
        }
    }
}

const xd::Artboard &FindArtboard(const xd::Document &document, const QString &artboardId) {
    for (const auto &artboard : document.Artboards) {
        if (artboard && artboard->Id == artboardId) {
            return *artboard;
        }
    }
    throw BundleWriteException("The document has no artboard \"" + artboardId + "\"");
}

// The order in which a Windows file system lists a folder (names compared in upper case), so the
// same documents give the same archive on every host.
bool NameOrder(const QString &a, const QString &b) {
    const int folded = QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive);
    return folded != 0 ? folded < 0 : a < b;
}

bool IsRootName(const QString &name) {
    return QUuid::fromString(name).toString(QUuid::WithoutBraces) == name;
}

// The subfolders of the work folder, made when first needed and held by descriptor from then on.
class WorkFolders {
public:
    WorkFolders(std::shared_ptr<const FolderHandle> work, const Logger &logger)
        : m_work(std::move(work)), m_logger(logger) {}

    std::shared_ptr<const FolderHandle> Get(const QString &subfolder) {
        if (auto found = m_folders.find(subfolder); found != m_folders.end()) {
            return found->second;
        }
        const QStringList parts = subfolder.split(u'/');
        const QString location = m_work->PathOf(subfolder);
        const bool exists = Exists(parts);
        if (!exists) {
            m_logger->debug("Create directory at {} within {}", location, m_work->Path());
        }
        FolderHandle folder = m_work->Duplicate();
        for (const QString &part : parts) {
            folder = folder.MakeFolder(part, true);
        }
        if (!exists) {
            m_logger->debug("Directory created at {}", location);
        }
        return m_folders.emplace(subfolder, std::make_shared<const FolderHandle>(std::move(folder)))
            .first->second;
    }

private:
    bool Exists(const QStringList &parts) const {
        FolderHandle folder = m_work->Duplicate();
        for (const QString &part : parts) {
            if (!folder.Exists(part)) {
                return false;
            }
            folder = folder.OpenFolder(part);
        }
        return true;
    }

    std::shared_ptr<const FolderHandle> m_work;
    const Logger &m_logger;
    std::map<QString, std::shared_ptr<const FolderHandle>> m_folders;
};

// Writes each document straight into its file in the work folder, piece by piece.
class WorkDocuments : public IDocumentSink {
public:
    explicit WorkDocuments(const FolderHandle &work) : m_work(work) {}

    void Begin(const QString &name) override { m_file.emplace(m_work.CreateNewFile(name)); }
    void Write(std::string_view text) override { m_file->Write(text); }
    void End() override {
        m_file->Close();
        m_file.reset();
    }

private:
    const FolderHandle &m_work;
    std::optional<platform::NewFile> m_file;
};

// The folders whose leftovers this process has removed: only the first bundle of a run does it, so
// a bundle another export of this run is still writing is never touched.
QSet<QString> &PurgedFolders() {
    static QSet<QString> purged;
    return purged;
}

void PurgeOnce(const FolderHandle &bundles, const Logger &logger) {
    if (PurgedFolders().contains(bundles.Path())) {
        return;
    }
    PurgedFolders().insert(bundles.Path());
    for (const QString &entry : bundles.Entries()) {
        if (!bundles.RemoveTree(entry)) {
            logger->debug("Could not remove {} left by an earlier run", bundles.PathOf(entry));
        }
    }
}

} // namespace

BundleService::BundleService(std::shared_ptr<xd::IFileOperations> fileOperations, Logger logger,
                             platform::ApplicationData applicationData)
    : m_fileOperations(std::move(fileOperations)), m_logger(ForContext(logger, "BundleService")),
      m_applicationData(std::move(applicationData)) {
    if (!m_fileOperations) {
        throw std::invalid_argument("The bundle service needs the file operations");
    }
}

FolderHandle BundleService::BundlesFolder() const {
    return FolderHandle::OpenPrivate(m_applicationData.TemporaryFolder())
        .MakeFolder(QStringLiteral("brivan"), true)
        .MakeFolder(QStringLiteral("xd"), true);
}

QCoro::Task<QString> BundleService::CreateBundle(xd::Document document, QString artboardId,
                                                 std::vector<Data> renditions,
                                                 xd::Interactions interactions) {
    const xd::Artboard &artboard = FindArtboard(document, artboardId);
    CheckPlan(renditions);

    const FolderHandle bundles = BundlesFolder();
    PurgeOnce(bundles, m_logger);
    const QString rootName = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const FolderHandle root = bundles.MakeFolder(rootName);
    QString archive;
    std::exception_ptr failure;
    try {
        const auto work = std::make_shared<const FolderHandle>(root.MakeFolder(WorkName));
        TemporaryDirectory workGuard(root, WorkName);
        WorkDocuments documents(*work);
        WriteArtboard(artboard, renditions, interactions, documents);
        archive = co_await CompressToZip(work, root, std::move(renditions));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Nothing of a failed bundle stays: no copies, no partial archive.
        bundles.RemoveTree(rootName);
        std::rethrow_exception(failure);
    }
    co_return archive;
}

QCoro::Task<QString> BundleService::CompressToZip(std::shared_ptr<const FolderHandle> work,
                                                  const FolderHandle &root, std::vector<Data> renditions) {
    const QString archivePath = root.PathOf(ArchiveName);
    ZipArchive zip(root, ArchiveName);
    QStringList documents = work->Files();
    std::sort(documents.begin(), documents.end(), NameOrder);
    for (const QString &name : documents) {
        zip.AddFile(WorkName + u'/' + name, work, name);
    }

    // Made here, in the held root: the companion makes no more than the folder a copy goes into, so
    // a copy that reaches it after this bundle was given up and removed makes nothing again.
    const QString renditionsFolder = root.MakeFolder(RenditionsName).Path();
    m_logger->debug("Move renditions to {}", renditionsFolder);
    QStringList rendered;
    for (const Data &entry : renditions) {
        rendered.append(entry.RenderedByXdFileName);
    }
    const QStringList copies = co_await CopyRenditions(std::move(rendered), renditionsFolder);
    m_logger->debug("Renditions moved to {}", renditionsFolder);
    TemporaryDirectory renditionsGuard(root, RenditionsName);

    WorkFolders folders(work, m_logger);
    for (std::size_t i = 0; i < renditions.size(); ++i) {
        const Data &entry = renditions[i];
        const QString subfolder = entry.RequiredSubfolder.trimmed();
        const std::shared_ptr<const FolderHandle> target =
            subfolder.isEmpty() ? work : folders.Get(subfolder);
        const QString targetFile = target->PathOf(entry.RequiredFileName);
        const QString &copy = copies[static_cast<qsizetype>(i)];
        m_logger->debug("Move file from {} to {}", copy, targetFile);
        co_await MoveRendition(copy, targetFile);
        zip.AddFile(EntryOf(entry), target, entry.RequiredFileName);
    }

    renditionsGuard.Dispose();
    zip.Finish();
    // Written and renamed into place through the root's descriptor; what the root holds under the
    // archive's name once it is finished must be a regular file all the same.
    struct stat info {};
    if (::fstatat(root.Descriptor(), QFile::encodeName(ArchiveName).constData(), &info,
                  AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
        throw BundleWriteException("The bundle archive \"" + archivePath + "\" is not where it was written");
    }
    co_return archivePath;
}

QCoro::Task<QStringList> BundleService::CopyRenditions(QStringList rendered, QString folder) {
    // Copies meet in one folder under their file names alone; files of one name from different
    // output folders would overwrite each other there. Then each copy of a name goes into a
    // numbered subfolder of its own, one copy-all per subfolder.
    QHash<QString, int> seen;
    std::vector<QStringList> groups;
    QStringList copies;
    std::vector<int> groupOf;
    for (const QString &path : rendered) {
        const int group = seen[QFileInfo(path).fileName()]++;
        if (static_cast<std::size_t>(group) == groups.size()) {
            groups.emplace_back();
        }
        groups[static_cast<std::size_t>(group)].append(path);
        groupOf.push_back(group);
    }
    const auto groupFolder = [&](int group) {
        return groups.size() == 1 ? folder : folder + u'/' + QString::number(group + 1);
    };
    for (std::size_t i = 0; i < groupOf.size(); ++i) {
        copies.append(groupFolder(groupOf[i]) + u'/' +
                      QFileInfo(rendered[static_cast<qsizetype>(i)]).fileName());
    }
    for (std::size_t group = 0; group < groups.size(); ++group) {
        co_await m_fileOperations->CopyAll(groups[group], groupFolder(static_cast<int>(group)));
    }
    co_return copies;
}

QCoro::Task<> BundleService::MoveRendition(QString source, QString target) {
    try {
        co_await m_fileOperations->Move(source, target);
    } catch (const std::exception &error) {
        m_logger->error("Failed to move file");
        m_logger->error("{}", error.what());
        throw;
    }
}

void BundleService::RemoveBundle(const QString &archivePath) {
    const QFileInfo archive(archivePath);
    const QString root = archive.path();
    const QString rootName = QFileInfo(root).fileName();
    try {
        const FolderHandle bundles = BundlesFolder();
        if (archive.fileName() != ArchiveName || QFileInfo(root).path() != bundles.Path() ||
            !IsRootName(rootName)) {
            m_logger->debug("Not a bundle archive of this application: {}", archivePath);
            return;
        }
        if (!bundles.RemoveTree(rootName)) {
            m_logger->debug("Could not remove the bundle {}", root);
        }
    } catch (const std::exception &error) {
        m_logger->debug("Could not remove the bundle {}: {}", root, error.what());
    }
}

} // namespace brivan::bundle
