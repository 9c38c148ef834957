#include "PrivateFolder.h"

#include "core/IOException.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivan::platform {

namespace {

[[noreturn]] void Fail(const QString &path, const std::string &reason) {
    throw IOException("The folder \"" + path.toStdString() + "\" cannot be used: " + reason);
}

// Where the opened folder is now, as the system resolves the descriptor.
QString PathOf(int fd, const QString &name) {
    std::array<char, PATH_MAX> target{};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        Fail(name, std::string("its path cannot be read: ") + std::strerror(errno));
    }
    return QFile::decodeName(QByteArray(target.data(), length));
}

// Looked at and narrowed through one descriptor opened without following a link, so what is
// checked is what gets its mode changed and whose path is given back, even if the name is swapped
// meanwhile. Returns the open descriptor.
int CheckPrivate(int parent, const QByteArray &name, const QString &path) {
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
            Fail(path, "it is a symbolic link");
        }
        if (error == ENOTDIR) {
            Fail(path, "it is not a folder");
        }
        Fail(path, std::strerror(error));
    }
    auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Fail(path, std::strerror(errno));
    }
    if (info.st_uid != ::geteuid()) {
        Fail(path, "it belongs to another user");
    }
    if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        Fail(path, std::strerror(errno));
    }
    closeFd.dismiss();
    return fd;
}

QString RandomName(const QString &prefix) {
    static constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = prefix;
    for (int i = 0; i < 6; ++i) {
        name += QChar(Characters[QRandomGenerator::system()->bounded(int(sizeof(Characters) - 1))]);
    }
    return name;
}

} // namespace

QString EnsurePrivateFolder(const QString &path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
        Fail(path, std::strerror(errno));
    }
    const int fd = CheckPrivate(AT_FDCWD, QFile::encodeName(path), path);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    return PathOf(fd, path);
}

UniquePrivateFolder::UniquePrivateFolder(const QString &parent, const QString &prefix) {
    m_parent = ::open(QFile::encodeName(parent).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_parent < 0) {
        Fail(parent, std::strerror(errno));
    }
    auto closeParent = qScopeGuard([this] { ::close(m_parent); });
    for (int attempt = 0; m_name.isEmpty(); ++attempt) {
        const QByteArray name = QFile::encodeName(RandomName(prefix));
        if (::mkdirat(m_parent, name.constData(), 0700) == 0) {
            m_name = name;
        } else if (errno != EEXIST || attempt == 100) {
            Fail(parent, std::strerror(errno));
        }
    }
    auto removeMade = qScopeGuard([this] { ::unlinkat(m_parent, m_name.constData(), AT_REMOVEDIR); });
    const QString path = parent + '/' + QFile::decodeName(m_name);
    m_folder = CheckPrivate(m_parent, m_name, path);
    auto closeFolder = qScopeGuard([this] { ::close(m_folder); });
    m_path = PathOf(m_folder, path);
    closeFolder.dismiss();
    removeMade.dismiss();
    closeParent.dismiss();
}

UniquePrivateFolder::~UniquePrivateFolder() {
    // Only the folder this object made, found again under its name: a link or another folder put
    // there meanwhile stays as it is.
    struct stat own {};
    struct stat named {};
    if (::fstat(m_folder, &own) == 0 &&
        ::fstatat(m_parent, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        own.st_dev == named.st_dev && own.st_ino == named.st_ino) {
        ::unlinkat(m_parent, m_name.constData(), AT_REMOVEDIR);
    }
    ::close(m_folder);
    ::close(m_parent);
}

void UniquePrivateFolder::RemoveEntry(const QByteArray &name) const {
    ::unlinkat(m_folder, name.constData(), 0);
}

} // namespace brivan::platform
