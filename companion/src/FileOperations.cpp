#include "FileOperations.h"

#include "PathWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivan::companion {

namespace {

[[noreturn]] void Fail(const QString &path, const char *what) {
    throw std::runtime_error(std::string(what) + " \"" + path.toStdString() + "\": " + std::strerror(errno));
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

// Both ends are reached through their opened folders and neither may be a symbolic link, even one
// put in place after the guard looked; the target is made new, so an existing file is never
// overwritten. A source that became something else than a regular file meanwhile (a pipe would
// block the open) is refused.
void CopyFile(const Entry &from, const QString &source, const Entry &to, const QString &target) {
    Descriptor in(
        ::openat(from.folder.Get(), from.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (in.Get() < 0 || ::fstat(in.Get(), &info) != 0) {
        Fail(source, "Cannot read");
    }
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        Fail(source, "Cannot read");
    }
    Descriptor out(::openat(to.folder.Get(), to.name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0) {
        Fail(target, "Cannot create");
    }
    std::array<char, 1 << 16> buffer{};
    while (true) {
        const ssize_t read = ::read(in.Get(), buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read == 0) {
            return;
        }
        if (read < 0 || !WriteAll(out.Get(), buffer.data(), read)) {
            const int error = errno;
            ::unlinkat(to.folder.Get(), to.name.constData(), 0);
            errno = error;
            Fail(target, "Cannot copy to");
        }
    }
}

void CopyFile(const QString &source, const QString &target) {
    CopyFile(OpenEntry(source), source, OpenEntry(target), target);
}

void MoveFile(const QString &source, const QString &target) {
    const Entry from = OpenEntry(source);
    const Entry to = OpenEntry(target);
    if (::renameat2(from.folder.Get(), from.name.constData(), to.folder.Get(), to.name.constData(),
                    RENAME_NOREPLACE) == 0) {
        return;
    }
    if (errno != EXDEV) {
        Fail(source, "Cannot move");
    }
    CopyFile(from, source, to, target);
    if (::unlinkat(from.folder.Get(), from.name.constData(), 0) != 0) {
        Fail(source, "Cannot remove");
    }
}

} // namespace

FileOperations::FileOperations(PathGuard guard) : m_guard(std::move(guard)) {}

QStringList FileOperations::TargetsIn(const QStringList &sources, const QString &folder) const {
    QStringList targets;
    QSet<QString> names;
    for (const QString &source : sources) {
        const QString name = QFileInfo(source).fileName();
        if (names.contains(name)) {
            throw PathRefused(source, "another file of the request has the same name");
        }
        names.insert(name);
        targets.append(m_guard.NewFile(folder + '/' + name));
    }
    return targets;
}

void FileOperations::CopyAll(const QStringList &sources, const QString &targetFolder) const {
    for (const QString &source : sources) {
        m_guard.ExistingFile(source, PathGuard::Root::Output);
    }
    const QString folder = m_guard.Folder(targetFolder);
    const QStringList targets = TargetsIn(sources, folder);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        CopyFile(sources[i], targets[i]);
    }
}

void FileOperations::MoveAll(const QStringList &sources, const QString &targetFolder) const {
    for (const QString &source : sources) {
        m_guard.ExistingFile(source, PathGuard::Root::Temporary);
    }
    const QString folder = m_guard.Folder(targetFolder);
    const QStringList targets = TargetsIn(sources, folder);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        MoveFile(sources[i], targets[i]);
    }
}

void FileOperations::Move(const QString &source, const QString &target) const {
    const QString from = m_guard.ExistingFile(source, PathGuard::Root::Temporary);
    MoveFile(from, m_guard.NewFile(target));
}

} // namespace brivan::companion
