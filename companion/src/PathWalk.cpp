/*
 * Opens folders so that no component of their path is followed through a symbolic link, and hands
 * them back as descriptors that close themselves. One system call is tried first; the slower walk
 * from "/" runs when that fails, and either succeeds or finds the component to name in the error.
 */
#include "PathWalk.h"

#include "PathGuard.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brivan::companion {

namespace {

constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

Descriptor::~Descriptor() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

Descriptor::Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

// Assigning 7 over 5 leaves 7 here and -1 in the other, and old closes 5 at the end of the block.
Descriptor &Descriptor::operator=(Descriptor &&other) noexcept {
    if (this != &other) {
        Descriptor old(std::exchange(m_fd, std::exchange(other.m_fd, -1)));
    }
    return *this;
}

Descriptor OpenFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (!native.startsWith('/')) {
        throw PathRefused(path, "not an absolute path");
    }
    // Comes after the check for a leading "/", since AT_FDCWD would resolve a relative path from
    // the working directory.
    if (Descriptor whole = OpenWholeFolder(path); whole.Get() >= 0) {
        return whole;
    }
    Descriptor folder(::open("/", FolderFlags));
    if (folder.Get() < 0) {
        throw PathRefused(path, std::strerror(errno));
    }
    for (const QByteArray &component : native.mid(1).split('/')) {
        // "/a//b" splits into "a", "" and "b", and "/" alone into one empty piece, which leaves
        // the root itself as the result.
        if (component.isEmpty()) {
            continue;
        }
        const int next = ::openat(folder.Get(), component.constData(), FolderFlags);
        if (next < 0) {
            // A symbolic link opened with O_NOFOLLOW as a folder fails as "not a folder".
            throw PathRefused(path, "\"" + component.toStdString() + "\" cannot be entered (" +
                                        std::strerror(errno) + "); a symbolic link is never followed");
        }
        // Closes the parent, now that the child is open.
        folder = Descriptor(next);
    }
    return folder;
}

Descriptor OpenWholeFolder(const QString &path) {
    open_how how{};
    how.flags = static_cast<__u64>(FolderFlags);
    how.resolve = RESOLVE_NO_SYMLINKS;
    return Descriptor(static_cast<int>(
        ::syscall(SYS_openat2, AT_FDCWD, QFile::encodeName(path).constData(), &how, sizeof(how))));
}

} // namespace brivan::companion
