#include "PrivateFolder.h"

#include "core/IOException.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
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

// Looked at and narrowed through one descriptor opened without following a link, so what is
// checked is what gets its mode changed, even if the name is swapped meanwhile.
QString CheckPrivate(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            Fail(path, "it is a symbolic link");
        }
        if (error == ENOTDIR) {
            Fail(path, "it is not a folder");
        }
        Fail(path, std::strerror(error));
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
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
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

QString EnsurePrivateFolder(const QString &path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
        Fail(path, std::strerror(errno));
    }
    return CheckPrivate(path);
}

QString MakeUniquePrivateFolder(const QString &parent, const QString &prefix) {
    QByteArray pattern = QFile::encodeName(parent + "/" + prefix + "XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        Fail(parent, std::strerror(errno));
    }
    return CheckPrivate(QFile::decodeName(pattern));
}

} // namespace brivan::platform
