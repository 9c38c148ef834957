#include "PathWalk.h"

#include "PathGuard.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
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
    Descriptor folder(::open("/", FolderFlags));
    if (folder.Get() < 0) {
        throw PathRefused(path, std::strerror(errno));
    }
    for (const QByteArray &component : native.mid(1).split('/')) {
        if (component.isEmpty()) {
            continue;
        }
        const int next = ::openat(folder.Get(), component.constData(), FolderFlags);
        if (next < 0) {
            // A symbolic link opened with O_NOFOLLOW as a folder fails as "not a folder".
            throw PathRefused(path, "\"" + component.toStdString() + "\" cannot be entered (" +
                                        std::strerror(errno) + "); a symbolic link is never followed");
        }
        folder = Descriptor(next);
    }
    return folder;
}

Entry OpenEntry(const QString &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || slash == path.size() - 1) {
        throw PathRefused(path, "not a file path");
    }
    return {OpenFolder(slash == 0 ? QStringLiteral("/") : path.left(slash)),
            QFile::encodeName(path.mid(slash + 1))};
}

} // namespace brivan::companion
