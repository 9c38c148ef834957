/*
 * Makes, opens, fills, lists and deletes folders through open descriptors and single entry names,
 * so a path is resolved once and later steps stay with the folder found then. CheckPrivate is the
 * common gate: the functions that make a private folder pass its result through it before using
 * it. FolderHandle hands out further handles and NewFile objects, each owning descriptors of its
 * own, so they may outlive the handle they came from. Failures leave as IOException through Fail,
 * except that removal reports a bool and goes on with the remaining entries.
 */
#include "PrivateFolder.h"

#include "core/IOException.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include <dirent.h>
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
    // readlink cuts a long target short without an error, so a result that fills the whole buffer
    // may be incomplete and is refused.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        Fail(name, std::string("its path cannot be read: ") + std::strerror(errno));
    }
    // readlink adds no terminating zero, so the length must be passed along.
    return QFile::decodeName(QByteArray(target.data(), length));
}

// Looked at and narrowed through one descriptor opened without following a link, so what is
// checked is what gets its mode changed and whose path is given back, even if the name is swapped
// meanwhile. Returns the open descriptor.
int CheckPrivate(int parent, const QByteArray &name, const QString &path) {
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Kept because the fstatat below may overwrite errno.
        const int error = errno;
        struct stat info {};
        // The open error alone does not tell a link from a plain file, as both can give ENOTDIR;
        // looking at the entry itself gives the right message.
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
    // Checked before the mode is touched: a process running as root could otherwise change another
    // user's folder.
    if (info.st_uid != ::geteuid()) {
        Fail(path, "it belongs to another user");
    }
    // The mask takes in the setuid, setgid and sticky bits too, so 0755 and 02700 are both set to
    // 0700, while an exact 0700 skips the call.
    if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        Fail(path, std::strerror(errno));
    }
    // From here on the caller owns the descriptor and must close it.
    closeFd.dismiss();
    return fd;
}

QString RandomName(const QString &prefix) {
    static constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = prefix;
    for (int i = 0; i < 6; ++i) {
        // sizeof counts the terminating zero: 63 - 1 = 62 characters, and bounded leaves out its
        // upper limit, so the index runs from 0 to 61.
        name += QChar(Characters[QRandomGenerator::system()->bounded(int(sizeof(Characters) - 1))]);
    }
    return name;
}

} // namespace

QString EnsurePrivateFolder(const QString &path) {
    // An existing entry is no error here; CheckPrivate decides whether it will do.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
        Fail(path, std::strerror(errno));
    }
    const int fd = CheckPrivate(AT_FDCWD, QFile::encodeName(path), path);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    return PathOf(fd, path);
}

UniquePrivateFolder::UniquePrivateFolder(const QString &parent, const QString &prefix) {
    // O_PATH is enough for the calls that take a parent descriptor and needs no read permission on
    // the parent.
    m_parent = ::open(QFile::encodeName(parent).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_parent < 0) {
        Fail(parent, std::strerror(errno));
    }
    // The destructor does not run when a constructor throws, so guards undo each finished step.
    // They run in reverse order: close the folder, remove it by name, close the parent, which the
    // removal still needs.
    auto closeParent = qScopeGuard([this] { ::close(m_parent); });
    for (int attempt = 0; m_name.isEmpty(); ++attempt) {
        const QByteArray name = QFile::encodeName(RandomName(prefix));
        if (::mkdirat(m_parent, name.constData(), 0700) == 0) {
            // Setting the name ends the loop. A taken name is tried again with a new one, up to
            // 101 tries (attempts 0 to 100); any other error fails at once.
            m_name = name;
        } else if (errno != EEXIST || attempt == 100) {
            Fail(parent, std::strerror(errno));
        }
    }
    auto removeMade = qScopeGuard([this] { ::unlinkat(m_parent, m_name.constData(), AT_REMOVEDIR); });
    // Used for messages only; m_path is read from the descriptor below.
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
    // Device and inode together identify a folder, and the open descriptor keeps its inode from
    // being reused. The removal fails harmlessly while the folder still holds entries.
    if (::fstat(m_folder, &own) == 0 &&
        ::fstatat(m_parent, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        own.st_dev == named.st_dev && own.st_ino == named.st_ino) {
        ::unlinkat(m_parent, m_name.constData(), AT_REMOVEDIR);
    }
    ::close(m_folder);
    ::close(m_parent);
}

namespace {

// Trees below our folders are a few levels deep; one deeper than this was made by someone else and
// is left rather than walked with a descriptor per level.
constexpr int MaxRemovalDepth = 128;

// One entry of a listed folder, with its type as the listing gives it (DT_UNKNOWN where the file
// system does not say).
struct Listed {
    QByteArray name;
    unsigned char type = DT_UNKNOWN;
};

QList<Listed> ListEntries(int fd, const QString &path) {
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // used and the caller's stays open.
    const int listed = ::dup(fd);
    DIR *dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        // Closing the duplicate may change errno, which the message below still needs.
        const int error = errno;
        if (listed >= 0) {
            ::close(listed);
        }
        errno = error;
        Fail(path, std::string("it cannot be listed: ") + std::strerror(errno));
    }
    // A duplicate shares its offset with the original: start from the top whatever came before.
    ::rewinddir(dir);
    // Read in full before the caller acts on it, because removing entries while a directory is
    // being read leaves open which ones are still reported.
    QList<Listed> entries;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // RemoveAt would otherwise climb through ".." into the parent.
        if (name != "." && name != "..") {
            entries.append({name, entry->d_type});
        }
    }
    ::closedir(dir);
    return entries;
}

QList<QByteArray> EntryNames(int fd, const QString &path) {
    QList<QByteArray> names;
    for (Listed &entry : ListEntries(fd, path)) {
        names.append(std::move(entry.name));
    }
    return names;
}

// Returns true when the entry is gone, whoever removed it. Folders are emptied first, children
// before parent, as only an empty folder can be removed.
bool RemoveAt(int parent, const QByteArray &name, int depth, unsigned char listedType = DT_UNKNOWN) {
    // Listed as a file or a link: removed as one without looking again. unlinkat without
    // AT_REMOVEDIR never removes a folder (EISDIR, or EPERM on some systems), so an entry that has
    // become one since is looked at below.
    if (listedType != DT_UNKNOWN && listedType != DT_DIR) {
        if (::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT) {
            return true;
        }
        if (errno != EISDIR && errno != EPERM) {
            return false;
        }
    }
    struct stat info {};
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISDIR(info.st_mode)) {
        return ::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT;
    }
    // The top entry has depth 0, so folders at depths 0 to 128 are opened, at most 129 held at
    // once; one at depth 129 is left and makes the result false.
    if (depth > MaxRemovalDepth) {
        return false;
    }
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Swapped for a link or a file since it was looked at: that entry itself goes.
        if (errno == ELOOP || errno == ENOTDIR) {
            return ::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT;
        }
        return errno == ENOENT;
    }
    bool removed = true;
    try {
        for (const Listed &child : ListEntries(fd, QFile::decodeName(name))) {
            // The call stands before "&& removed" so that it still runs after an earlier failure:
            // one stubborn entry does not keep its siblings from being removed.
            removed = RemoveAt(fd, child.name, depth + 1, child.type) && removed;
        }
    } catch (const IOException &) {
        removed = false;
    }
    ::close(fd);
    // The conditional binds last: if the folder goes now, or was already gone, the result is that
    // of its children; any other error gives false.
    return ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0 ? removed : errno == ENOENT && removed;
}

} // namespace

FolderHandle FolderHandle::OpenPrivate(const QString &path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
        Fail(path, std::strerror(errno));
    }
    // Same steps as EnsurePrivateFolder, but the descriptor is kept. The guard covers PathOf,
    // which may throw before a handle owns it.
    const int fd = CheckPrivate(AT_FDCWD, QFile::encodeName(path), path);
    auto closeFd = qScopeGuard([fd] { ::close(fd); });
    QString opened = platform::PathOf(fd, path);
    closeFd.dismiss();
    return FolderHandle(fd, std::move(opened));
}

// The source is left with -1, so its destructor does not close a descriptor that now belongs here.
FolderHandle::FolderHandle(FolderHandle &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept {
    // Without this test, moving a handle onto itself would close its own descriptor and keep the
    // dead number.
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

QString FolderHandle::PathOf(const QString &name) const {
    return m_path + u'/' + name;
}

QByteArray FolderHandle::Checked(const QString &name) const {
    // A "/" would lead through other folders, and a zero character would end the name early for
    // the system calls: "a", zero, "b" would act on "a".
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0))) {
        throw IOException("\"" + name.toStdString() + "\" is not a name of one entry in the folder \"" +
                          m_path.toStdString() + "\"");
    }
    return QFile::encodeName(name);
}

FolderHandle FolderHandle::Duplicate() const {
    // The copy also closes on exec, so it does not leak into programs started later. It shares the
    // read offset with the original, which ListEntries allows for by rewinding.
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        Fail(m_path, std::strerror(errno));
    }
    return FolderHandle(fd, m_path);
}

FolderHandle FolderHandle::MakeFolder(const QString &name, bool mayExist) const {
    const QByteArray entry = Checked(name);
    const QString path = PathOf(name);
    // With mayExist an existing entry gets through to CheckPrivate, which refuses a link, a file
    // or another user's folder.
    if (::mkdirat(m_fd, entry.constData(), 0700) != 0 && (errno != EEXIST || !mayExist)) {
        Fail(path, std::strerror(errno));
    }
    return FolderHandle(CheckPrivate(m_fd, entry, path), path);
}

FolderHandle FolderHandle::OpenFolder(const QString &name) const {
    const QByteArray entry = Checked(name);
    const QString path = PathOf(name);
    // Unlike MakeFolder, this neither checks the owner nor changes the mode.
    const int fd = ::openat(m_fd, entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Fail(path, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    }
    return FolderHandle(fd, path);
}

bool FolderHandle::Exists(const QString &name) const {
    struct stat info {};
    // Any failure to look at the entry gives false, not only a missing one.
    return ::fstatat(m_fd, Checked(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

NewFile FolderHandle::CreateNewFile(const QString &name) const {
    const QByteArray entry = Checked(name);
    const QString path = PathOf(name);
    const int fd =
        ::openat(m_fd, entry.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail(path, std::strerror(errno));
    }
    // The new file gets its own descriptor of the folder, so it can still remove itself by name
    // after this handle is gone.
    const int folder = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (folder < 0) {
        const int error = errno;
        ::close(fd);
        ::unlinkat(m_fd, entry.constData(), 0);
        Fail(path, std::strerror(error));
    }
    return NewFile(folder, entry, path, fd);
}

void FolderHandle::WriteNewFile(const QString &name, std::string_view bytes) const {
    NewFile file = CreateNewFile(name);
    file.Write(bytes);
    // Closed explicitly so that a late write error throws; leaving it to the destructor would
    // discard the file without a word.
    file.Close();
}

NewFile::NewFile(int folder, QByteArray name, QString path, int fd)
    : m_folder(folder), m_name(std::move(name)), m_path(std::move(path)), m_fd(fd) {}

NewFile::NewFile(NewFile &&other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)), m_name(std::move(other.m_name)),
      m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {}

NewFile::~NewFile() {
    // A descriptor still open here means Close was not called, so the file is unfinished and goes.
    // After Close or Fail it is -1 and only the folder descriptor is left to close.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlinkat(m_folder, m_name.constData(), 0);
    }
    if (m_folder >= 0) {
        ::close(m_folder);
    }
}

void NewFile::Fail(int error) {
    ::close(std::exchange(m_fd, -1));
    ::unlinkat(m_folder, m_name.constData(), 0);
    // The namespace is needed because this member hides the free function of the same name. The
    // error came in as a value, so the close and unlink above cannot change it.
    platform::Fail(m_path, std::strerror(error));
}

void NewFile::Write(std::string_view bytes) {
    if (m_fd < 0) {
        platform::Fail(m_path, "it is closed");
    }
    const char *data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take only part of the bytes: of 10000 with 4096 taken, 5904 are left for the
        // next round.
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of zero bytes sets no errno, so EIO stands in for it.
            Fail(written < 0 ? errno : EIO);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void NewFile::Close() {
    if (m_fd < 0) {
        platform::Fail(m_path, "it is closed");
    }
    // The member becomes -1 before the result is known, so the number is never closed twice, even
    // when close fails. A second Close then throws.
    if (::close(std::exchange(m_fd, -1)) != 0) {
        const int error = errno;
        ::unlinkat(m_folder, m_name.constData(), 0);
        platform::Fail(m_path, std::strerror(error));
    }
}

QStringList FolderHandle::Files() const {
    QStringList files;
    for (const QByteArray &name : EntryNames(m_fd, m_path)) {
        struct stat info {};
        // Asked of each entry rather than taken from the listing, whose type may be unknown. An
        // entry that vanished since is left out.
        if (::fstatat(m_fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            files.append(QFile::decodeName(name));
        }
    }
    return files;
}

QStringList FolderHandle::Entries() const {
    QStringList entries;
    for (const QByteArray &name : EntryNames(m_fd, m_path)) {
        entries.append(QFile::decodeName(name));
    }
    return entries;
}

bool FolderHandle::RemoveTree(const QString &name) const {
    // No listed type is given, so RemoveAt looks at the entry before choosing how to remove it.
    return RemoveAt(m_fd, Checked(name), 0);
}

bool RemoveFolderTree(const QString &path) {
    // The path must end in the folder's name, not in "/", since fileName gives what follows the
    // last slash.
    const QFileInfo info(path);
    const int parent =
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        // Without a parent the folder cannot exist either, which counts as removed.
        return errno == ENOENT;
    }
    const bool removed = RemoveAt(parent, QFile::encodeName(info.fileName()), 0);
    ::close(parent);
    return removed;
}

// The result is dropped, so the caller does not learn whether anything was removed.
void UniquePrivateFolder::RemoveEntry(const QByteArray &name) const {
    ::unlinkat(m_folder, name.constData(), 0);
}

} // namespace brivan::platform
