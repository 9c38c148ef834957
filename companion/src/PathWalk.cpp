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

Descriptor OpenFolder(const QString &path, bool makeMissing) {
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
        int next = ::openat(folder.Get(), component.constData(), FolderFlags);
        if (next < 0 && errno == ENOENT && makeMissing) {
            if (::mkdirat(folder.Get(), component.constData(), 0700) != 0 && errno != EEXIST) {
                throw PathRefused(path, std::strerror(errno));
            }
            next = ::openat(folder.Get(), component.constData(), FolderFlags);
        }
        if (next < 0) {
            // A symbolic link opened with O_NOFOLLOW as a folder fails as "not a folder".
            throw PathRefused(path, "\"" + component.toStdString() + "\" cannot be entered (" +
                                        std::strerror(errno) + "); a symbolic link is never followed");
        }
        folder = Descriptor(next);
    }
    return folder;
}

Descriptor FolderWalk::Open(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (!native.startsWith('/')) {
        throw PathRefused(path, "not an absolute path");
    }
    QList<QByteArray> components = native.mid(1).split('/');
    components.removeAll(QByteArray());
    if (m_chain.empty()) {
        Descriptor root(::open("/", FolderFlags));
        if (root.Get() < 0) {
            throw PathRefused(path, std::strerror(errno));
        }
        m_chain.emplace_back(QByteArray(), std::move(root));
    }
    // Folders of the last walk that this path does not pass through are closed.
    std::size_t shared = 1;
    while (shared < m_chain.size() && static_cast<qsizetype>(shared) <= components.size() &&
           m_chain[shared].first == components[static_cast<qsizetype>(shared) - 1]) {
        ++shared;
    }
    m_chain.resize(shared);
    for (qsizetype i = static_cast<qsizetype>(shared) - 1; i < components.size(); ++i) {
        const int next = ::openat(m_chain.back().second.Get(), components[i].constData(), FolderFlags);
        if (next < 0) {
            throw PathRefused(path, "\"" + components[i].toStdString() + "\" cannot be entered (" +
                                        std::strerror(errno) + "); a symbolic link is never followed");
        }
        m_chain.emplace_back(components[i], Descriptor(next));
    }
    if (components.isEmpty()) {
        Descriptor root(::fcntl(m_chain.front().second.Get(), F_DUPFD_CLOEXEC, 0));
        if (root.Get() < 0) {
            throw PathRefused(path, std::strerror(errno));
        }
        return root;
    }
    // The deepest folder is handed over: a later walk to it again opens just its last component.
    Descriptor folder = std::move(m_chain.back().second);
    m_chain.pop_back();
    return folder;
}

} // namespace brivan::companion
