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

qsizetype PathGuard::CheckComponents(const QString &path, Root root) const {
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
    QString prefix = base;
    for (qsizetype i = 0; i < components.size(); ++i) {
        prefix += '/' + components[i];
        const Kind kind = KindOf(prefix);
        if (kind == Kind::Missing) {
            return i;
        }
        if (kind == Kind::Link) {
            throw PathRefused(path, "\"" + prefix.toStdString() + "\" is a symbolic link");
        }
        if (i + 1 < components.size() && kind != Kind::Folder) {
            throw PathRefused(path, "\"" + prefix.toStdString() + "\" is not a folder");
        }
    }
    // The root is canonical and nothing below it is a link, so this holds; it is checked anyway
    // because it is the promise the callers rely on.
    if (QFileInfo(path).canonicalFilePath() != path) {
        throw PathRefused(path, "not a canonical path");
    }
    return -1;
}

CheckedFile PathGuard::ExistingFile(const QString &path, Root root) const {
    if (CheckComponents(path, root) >= 0) {
        throw PathRefused(path, "no such file");
    }
    struct stat info {};
    if (KindOf(path, info) != Kind::File) {
        throw PathRefused(path, "not a regular file");
    }
    // Names are checked, not data: a second name made in the output folder could be that of any
    // file of its file system.
    if (root == Root::Output && info.st_nlink != 1) {
        throw PathRefused(path, "it has more than one name (a hard link)");
    }
    return {path, info.st_dev, info.st_ino};
}

QString PathGuard::NewFile(const QString &path, bool folderMayBeMissing) const {
    const qsizetype missing = CheckComponents(path, Root::Temporary);
    if (missing < 0) {
        throw PathRefused(path, "it exists already");
    }
    // Only the file's own folder may be missing, inside one that exists: a request that comes after
    // the folders it was meant for were removed finds nothing to make them again in.
    const qsizetype last = path.mid(m_temporary.size() + 1).count('/');
    if (missing != last && !(folderMayBeMissing && missing == last - 1)) {
        throw PathRefused(path, "its folder does not exist");
    }
    return path;
}

bool PathGuard::Folder(const QString &path) const {
    if (CheckComponents(path, Root::Temporary) >= 0) {
        return false;
    }
    if (KindOf(path) != Kind::Folder) {
        throw PathRefused(path, "not a folder");
    }
    return true;
}

void PathGuard::MakeFolder(const QString &path) const {
    // Made in its opened parent: a folder of the path swapped for a link meanwhile is refused, not
    // followed, and a parent removed meanwhile is not made again.
    const Entry folder = OpenEntry(path);
    if (::mkdirat(folder.folder.Get(), folder.name.constData(), 0700) != 0 && errno != EEXIST) {
        throw PathRefused(path, std::strerror(errno));
    }
}

} // namespace brivan::companion
