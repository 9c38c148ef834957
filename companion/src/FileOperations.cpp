#include "FileOperations.h"

#include "PathWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivan::companion {

namespace {

[[noreturn]] void Fail(const QString &path, const char *what) {
    throw std::runtime_error(std::string(what) + " \"" + path.toStdString() + "\": " + std::strerror(errno));
}

bool IsFile(const struct stat &info, const CheckedFile &checked) {
    return S_ISREG(info.st_mode) && info.st_dev == checked.device && info.st_ino == checked.inode;
}

bool WriteAll(int fd, const char *data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Copies what is left of in to out: inside the kernel where the file systems allow it, else
// through a buffer. False, with errno set, when a read or write fails.
bool CopyBytes(int in, int out, off_t size) {
    off_t copied = 0;
    while (true) {
        const ssize_t step = ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
        if (step > 0) {
            copied += step;
            continue;
        }
        if (step < 0 && errno == EINTR) {
            continue;
        }
        // A file system that copies nothing of a file with content reports 0 at once as well.
        if (step == 0 && copied >= size) {
            return true;
        }
        const bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
        if (step < 0 && (copied > 0 || !unsupported)) {
            return false;
        }
        break;
    }
    std::array<char, 1 << 16> buffer{};
    while (true) {
        const ssize_t read = ::read(in, buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read == 0) {
            return true;
        }
        if (read < 0 || !WriteAll(out, buffer.data(), read)) {
            return false;
        }
    }
}

// Both ends are reached through their opened folders and neither may be a symbolic link, even one
// put in place after the guard looked; the target is made new, so an existing file is never
// overwritten. The source must still be the regular file the guard checked (a pipe put in its
// place would block the open) and have no other name: a hard link inside the folder can name any
// file of the same file system. A copy counts only once its target is closed without error.
void CopyFile(const Entry &from, const CheckedFile &source, const Entry &to, const QString &target) {
    Descriptor in(
        ::openat(from.folder, from.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (in.Get() < 0 || ::fstat(in.Get(), &info) != 0) {
        Fail(source.path, "Cannot read");
    }
    if (!IsFile(info, source)) {
        throw PathRefused(source.path, "it changed after it was checked");
    }
    if (info.st_nlink != 1) {
        throw PathRefused(source.path, "it has more than one name (a hard link)");
    }
    Descriptor out(
        ::openat(to.folder, to.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0) {
        Fail(target, "Cannot create");
    }
    const auto removeTarget = [&to] {
        const int error = errno;
        ::unlinkat(to.folder, to.name.constData(), 0);
        errno = error;
    };
    if (!CopyBytes(in.Get(), out.Get(), info.st_size)) {
        removeTarget();
        Fail(target, "Cannot copy to");
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(out.Release()) != 0) {
        removeTarget();
        Fail(target, "Cannot finish writing");
    }
}

void MoveFile(const Entry &from, const CheckedFile &source, const Entry &to, const QString &target) {
    if (::renameat2(from.folder, from.name.constData(), to.folder, to.name.constData(), RENAME_NOREPLACE) ==
        0) {
        // A folder of the path swapped after the check makes the rename move whatever the other
        // folder holds under that name: a link, or a whole folder. What arrived must be the file
        // that was checked.
        struct stat arrived {};
        if (::fstatat(to.folder, to.name.constData(), &arrived, AT_SYMLINK_NOFOLLOW) == 0 &&
            IsFile(arrived, source)) {
            return;
        }
        if (::renameat2(to.folder, to.name.constData(), from.folder, from.name.constData(),
                        RENAME_NOREPLACE) != 0) {
            throw PathRefused(source.path, "it changed after it was checked, and what was moved in its place "
                                           "could not be moved back from \"" +
                                               target.toStdString() + "\"");
        }
        throw PathRefused(source.path, "it changed after it was checked");
    }
    if (errno != EXDEV) {
        Fail(source.path, "Cannot move");
    }
    CopyFile(from, source, to, target);
    if (::unlinkat(from.folder, from.name.constData(), 0) != 0) {
        Fail(source.path, "Cannot remove");
    }
}

QString FolderOf(const QString &path) {
    return path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
}

QByteArray NameOf(const QString &path) {
    return QFile::encodeName(path.mid(path.lastIndexOf('/') + 1));
}

} // namespace

FileOperations::FileOperations(PathGuard guard, std::function<void()> afterChecks)
    : m_guard(std::move(guard)), m_afterChecks(std::move(afterChecks)) {}

void FileOperations::AfterChecks() const {
    if (m_afterChecks) {
        m_afterChecks();
    }
}

void FileOperations::TransferAll(const QStringList &sources, const QString &targetFolder,
                                 PathGuard::Root root, Transfer transfer) const {
    const std::vector<CheckedFile> checked = m_guard.ExistingFiles(sources, root);
    const bool folderExists = m_guard.Folder(targetFolder);
    QStringList targets;
    QSet<QString> names;
    for (const QString &source : sources) {
        const QString name = QFileInfo(source).fileName();
        if (names.contains(name)) {
            throw PathRefused(source, "another file of the request has the same name");
        }
        names.insert(name);
        targets.append(targetFolder + '/' + name);
    }
    m_guard.NewFiles(targets, !folderExists);
    if (!folderExists) {
        m_guard.MakeFolder(targetFolder);
    }
    AfterChecks();
    // Each folder is opened once for the whole request: the target folder, and the folder of the
    // sources for as long as they share one.
    const Descriptor target = OpenFolder(targetFolder);
    Descriptor from;
    QString fromFolder;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const CheckedFile &source = checked[static_cast<std::size_t>(i)];
        if (from.Get() < 0 || FolderOf(source.path) != fromFolder) {
            fromFolder = FolderOf(source.path);
            from = OpenFolder(fromFolder);
        }
        transfer({from.Get(), NameOf(source.path)}, source, {target.Get(), NameOf(targets[i])}, targets[i]);
    }
}

void FileOperations::CopyAll(const QStringList &sources, const QString &targetFolder) const {
    TransferAll(sources, targetFolder, PathGuard::Root::Output, CopyFile);
}

void FileOperations::MoveAll(const QStringList &sources, const QString &targetFolder) const {
    TransferAll(sources, targetFolder, PathGuard::Root::Temporary, MoveFile);
}

void FileOperations::Move(const QString &source, const QString &target) const {
    const CheckedFile from = m_guard.ExistingFile(source, PathGuard::Root::Temporary);
    const QString to = m_guard.NewFile(target);
    AfterChecks();
    const Descriptor fromFolder = OpenFolder(FolderOf(source));
    const Descriptor toFolder = OpenFolder(FolderOf(to));
    MoveFile({fromFolder.Get(), NameOf(source)}, from, {toFolder.Get(), NameOf(to)}, to);
}

} // namespace brivan::companion
