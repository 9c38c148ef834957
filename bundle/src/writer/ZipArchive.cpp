#include "ZipArchive.h"

#include "BundleWriteException.h"

#include <QFile>

#include <zip.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivan::bundle {

namespace {

constexpr zip_uint32_t DeflateLevel = 6;

// One entry's data: the file is opened when libzip starts reading it and must still be the file
// that was added.
class FileSource {
public:
    FileSource(std::shared_ptr<const platform::FolderHandle> folder, QByteArray name, const struct stat &info)
        : m_folder(std::move(folder)), m_name(std::move(name)), m_added(info) {
        zip_error_init(&m_error);
    }
    ~FileSource() {
        Close();
        zip_error_fini(&m_error);
    }

    static zip_int64_t Callback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command) {
        auto *source = static_cast<FileSource *>(userdata);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return source->Open();
        case ZIP_SOURCE_READ:
            return source->Read(data, length);
        case ZIP_SOURCE_CLOSE:
            source->Close();
            return 0;
        case ZIP_SOURCE_STAT:
            return source->Stat(data, length);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->m_error, data, length);
        case ZIP_SOURCE_FREE:
            delete source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&source->m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

private:
    zip_int64_t Open() {
        m_fd = ::openat(m_folder->Descriptor(), m_name.constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) {
            zip_error_set(&m_error, ZIP_ER_OPEN, errno);
            return -1;
        }
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || !IsSameFile(info)) {
            Close();
            zip_error_set(&m_error, ZIP_ER_CHANGED, 0);
            return -1;
        }
        return 0;
    }

    zip_int64_t Read(void *data, zip_uint64_t length) {
        while (true) {
            const ssize_t read = ::read(m_fd, data, static_cast<size_t>(length));
            if (read >= 0) {
                return read;
            }
            if (errno != EINTR) {
                zip_error_set(&m_error, ZIP_ER_READ, errno);
                return -1;
            }
        }
    }

    // The same file, unchanged: a file removed and written anew may get the freed inode number, but
    // not its change time.
    bool IsSameFile(const struct stat &info) const {
        return S_ISREG(info.st_mode) && info.st_dev == m_added.st_dev && info.st_ino == m_added.st_ino &&
               info.st_size == m_added.st_size && info.st_mtim.tv_sec == m_added.st_mtim.tv_sec &&
               info.st_mtim.tv_nsec == m_added.st_mtim.tv_nsec &&
               info.st_ctim.tv_sec == m_added.st_ctim.tv_sec &&
               info.st_ctim.tv_nsec == m_added.st_ctim.tv_nsec;
    }

    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    zip_int64_t Stat(void *data, zip_uint64_t length) {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&m_error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = static_cast<zip_uint64_t>(m_added.st_size);
        stat->mtime = m_added.st_mtime;
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }

    std::shared_ptr<const platform::FolderHandle> m_folder;
    QByteArray m_name;
    struct stat m_added;
    int m_fd = -1;
    zip_error_t m_error;
};

} // namespace

ZipArchive::ZipArchive(QString path) : m_path(std::move(path)) {
    int error = 0;
    m_zip = zip_open(QFile::encodeName(m_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_zip) {
        zip_error_t described;
        zip_error_init_with_code(&described, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&described));
        zip_error_fini(&described);
        throw BundleWriteException("Cannot create the bundle archive \"" + m_path + "\": " + text);
    }
}

ZipArchive::~ZipArchive() {
    if (m_zip) {
        zip_discard(m_zip);
    }
}

void ZipArchive::Fail(const QString &what) {
    const QString text = what + " \"" + m_path + "\": " + QString::fromUtf8(zip_strerror(m_zip));
    zip_discard(m_zip);
    m_zip = nullptr;
    throw BundleWriteException(text);
}

void ZipArchive::AddFile(const QString &entryName, std::shared_ptr<const platform::FolderHandle> folder,
                         const QString &name) {
    const QByteArray file = QFile::encodeName(name);
    struct stat info {};
    if (::fstatat(folder->Descriptor(), file.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
        throw BundleWriteException("\"" + folder->PathOf(name) + "\" is not a file that can be packed");
    }
    auto *data = new FileSource(std::move(folder), file, info);
    zip_source_t *source = zip_source_function(m_zip, &FileSource::Callback, data);
    if (!source) {
        delete data;
        Fail("Cannot add \"" + entryName + "\" to the bundle archive");
    }
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // Frees the callback's data through ZIP_SOURCE_FREE.
        zip_source_free(source);
        Fail("Cannot add \"" + entryName + "\" to the bundle archive");
    }
    if (zip_set_file_compression(m_zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, DeflateLevel) !=
        0) {
        Fail("Cannot compress \"" + entryName + "\" in the bundle archive");
    }
}

void ZipArchive::Finish() {
    if (zip_close(m_zip) != 0) {
        Fail("Cannot write the bundle archive");
    }
    m_zip = nullptr;
}

} // namespace brivan::bundle
