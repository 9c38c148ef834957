#include "PathGuard.h"

#include "PathWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/stat.h>

namespace brivan::companion {

namespace {

enum class Kind { Missing, File, Folder, Link, Other };

Kind KindOf(const QString &path, struct stat &info) {
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT) {
            return Kind::Missing;
        }
        throw PathRefused(path, std::strerror(errno));
    }
    if (S_ISLNK(info.st_mode)) {
        return Kind::Link;
    }
    if (S_ISREG(info.st_mode)) {
        return Kind::File;
    }
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

Kind KindOf(const QString &path) {
    struct stat info {};
    return KindOf(path, info);
}

QString CanonicalFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) {
        throw std::invalid_argument("The folder \"" + folder.toStdString() + "\" does not exist");
    }
    return info.canonicalFilePath();
}

} // namespace

// A NUL in the message would end it early wherever it is read as a C string.
PathRefused::PathRefused(const QString &path, const std::string &reason)
    : std::runtime_error("Refused \"" + QString(path).replace(QChar(0), QStringLiteral("\\0")).toStdString() +
                         "\": " + reason) {}

PathGuard::PathGuard(const QString &outputFolder, const QString &temporaryRoot)
    : m_output(CanonicalFolder(outputFolder)), m_temporary(CanonicalFolder(temporaryRoot)) {}

const QString &PathGuard::RootPath(Root root) const {
    return root == Root::Output ? m_output : m_temporary;
}

qsizetype PathGuard::CheckFolders(const QString &path, const QString &base, const QStringList &components,
                                  qsizetype end, Findings &findings) const {
    // A folder that opens in one call with no link anywhere on its path from "/" is whole, every
    // component of it a folder, and the root above it still canonical. Only a refused one is
    // looked at component by component, to tell what is missing, or why it is refused.
    if (OpenWholeFolder(path.left(path.lastIndexOf('/'))).Get() >= 0) {
        findings.rootChecked = true;
        return -1;
    }
    QString prefix = base;
    for (qsizetype i = 0; i < end; ++i) {
        prefix += '/' + components[i];
        const Kind kind = KindOf(prefix);
        if (kind == Kind::Missing) {
            return i;
        }
        if (kind == Kind::Link) {
            throw PathRefused(path, "\"" + prefix.toStdString() + "\" is a symbolic link");
        }
        if (kind != Kind::Folder) {
            throw PathRefused(path, "\"" + prefix.toStdString() + "\" is not a folder");
        }
    }
    return -1;
}

qsizetype PathGuard::CheckComponents(const QString &path, Root root, Findings &findings,
                                     struct stat &info) const {
    if (!QDir::isAbsolutePath(path)) {
        throw PathRefused(path, "not an absolute path");
    }
    // The system reads a path only up to a NUL, so a path holding one would name another file.
    if (QDir::cleanPath(path) != path || path.contains(QChar(0))) {
        throw PathRefused(path, "not a plain path");
    }
    const QString &base = RootPath(root);
    if (!path.startsWith(base + '/')) {
        throw PathRefused(path, root == Root::Output ? "outside the design application's output folder"
                                                     : "outside the application's temporary folder");
    }
    // Refused before anything is made for it: an operation on such a path fails half-way.
    if (QFile::encodeName(path).size() >= PATH_MAX) {
        throw PathRefused(path, "longer than the system allows");
    }
    const QStringList components = path.mid(base.size() + 1).split('/');
    for (const QString &component : components) {
        if (QFile::encodeName(component).size() > NAME_MAX) {
            throw PathRefused(path, "a name in it is longer than the system allows");
        }
    }
    // The folders below the root are looked at once for all the files of a request in them.
    const qsizetype last = components.size() - 1;
    const QString folder = path.left(path.lastIndexOf('/'));
    auto found = findings.folders.constFind(folder);
    if (found == findings.folders.cend()) {
        found = findings.folders.insert(folder, CheckFolders(path, base, components, last, findings));
    }
    if (*found >= 0) {
        return *found;
    }
    const Kind kind = KindOf(path, info);
    if (kind == Kind::Missing) {
        return last;
    }
    if (kind == Kind::Link) {
        throw PathRefused(path, "\"" + path.toStdString() + "\" is a symbolic link");
    }
    // The root was canonical when the guard was made and nothing below it is a link, so the path
    // is canonical as long as the root still is. It is checked anyway because it is the promise
    // the callers rely on.
    if (!findings.rootChecked) {
        if (QFileInfo(base).canonicalFilePath() != base) {
            throw PathRefused(path, "not a canonical path");
        }
        findings.rootChecked = true;
    }
    return -1;
}

std::vector<CheckedFile> PathGuard::ExistingFiles(const QStringList &paths, Root root) const {
    Findings findings;
    std::vector<CheckedFile> files;
    files.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString &path : paths) {
        struct stat info {};
        if (CheckComponents(path, root, findings, info) >= 0) {
            throw PathRefused(path, "no such file");
        }
        if (!S_ISREG(info.st_mode)) {
            throw PathRefused(path, "not a regular file");
        }
        // Names are checked, not data: a second name made in the output folder could be that of
        // any file of its file system.
        if (root == Root::Output && info.st_nlink != 1) {
            throw PathRefused(path, "it has more than one name (a hard link)");
        }
        files.push_back({path, info.st_dev, info.st_ino});
    }
    return files;
}

CheckedFile PathGuard::ExistingFile(const QString &path, Root root) const {
    return ExistingFiles({path}, root).front();
}

QStringList PathGuard::NewFiles(const QStringList &paths, bool folderMayBeMissing) const {
    Findings findings;
    for (const QString &path : paths) {
        struct stat info {};
        const qsizetype missing = CheckComponents(path, Root::Temporary, findings, info);
        if (missing < 0) {
            throw PathRefused(path, "it exists already");
        }
        // Only the file's own folder may be missing, inside one that exists: a request that comes
        // after the folders it was meant for were removed finds nothing to make them again in.
        const qsizetype last = path.mid(m_temporary.size() + 1).count('/');
        if (missing != last && !(folderMayBeMissing && missing == last - 1)) {
            throw PathRefused(path, "its folder does not exist");
        }
    }
    return paths;
}

QString PathGuard::NewFile(const QString &path, bool folderMayBeMissing) const {
    return NewFiles({path}, folderMayBeMissing).front();
}

bool PathGuard::Folder(const QString &path) const {
    Findings findings;
    struct stat info {};
    if (CheckComponents(path, Root::Temporary, findings, info) >= 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        throw PathRefused(path, "not a folder");
    }
    return true;
}

void PathGuard::MakeFolder(const QString &path) const {
    // Made in its opened parent: a folder of the path swapped for a link meanwhile is refused, not
    // followed, and a parent removed meanwhile is not made again.
    const qsizetype slash = path.lastIndexOf('/');
    const Descriptor parent = OpenFolder(path.left(slash));
    if (::mkdirat(parent.Get(), QFile::encodeName(path.mid(slash + 1)).constData(), 0700) != 0 &&
        errno != EEXIST) {
        throw PathRefused(path, std::strerror(errno));
    }
}

} // namespace brivan::companion
