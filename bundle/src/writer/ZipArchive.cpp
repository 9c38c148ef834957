/*
 * Packs files from held folders into one ZIP archive through libzip, which drives both ends by
 * callbacks: one source object per added file supplies its data, and a single target object takes
 * the archive's bytes. AddFile only records a file's state and registers it; the data is read,
 * deflated and written while Finish runs zip_close. The target collects the bytes in a ".part"
 * file and renames it once everything is written, so a failure before that leaves the final name
 * untouched. Files are added first and Finish is called once, last; after a failure reported by
 * libzip the archive object can only be destroyed.
 */
#include "ZipArchive.h"

#include "BundleWriteException.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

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

    // libzip reaches the object through userdata. A result of -1 makes libzip ask for the reason
    // with ZIP_SOURCE_ERROR, so each failing path has to set m_error first.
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
        // The object belongs to libzip once the source exists, so it must come from new, and
        // nothing may touch it after this command.
        case ZIP_SOURCE_FREE:
            delete source;
            return 0;
        // Seeking is not announced: the data is read once from front to back after each open.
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
        // O_NOFOLLOW makes a link put in the file's place fail to open, and O_NONBLOCK keeps a
        // FIFO there from blocking until a writer comes.
        m_fd = ::openat(m_folder->Descriptor(), m_name.constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) {
            zip_error_set(&m_error, ZIP_ER_OPEN, errno);
            return -1;
        }
        struct stat info {};
        // The check is made on the open descriptor, not on the name, so what is compared is also
        // what is read afterwards.
        if (::fstat(m_fd, &info) != 0 || !IsSameFile(info)) {
            Close();
            zip_error_set(&m_error, ZIP_ER_CHANGED, 0);
            return -1;
        }
        m_read = 0;
        return 0;
    }

    // Up to the size that was added, which is the size libzip was told: the end of the file needs
    // no read of its own.
    zip_int64_t Read(void *data, zip_uint64_t length) {
        // For a file of 10000 bytes read in pieces of 8192, the first call gives 8192, the second
        // is limited to the 1808 left, and the third returns 0 as the end. Bytes appended after
        // the add are not read.
        const auto left = static_cast<zip_uint64_t>(m_added.st_size) - m_read;
        if (left == 0) {
            return 0;
        }
        while (true) {
            const ssize_t read = ::read(m_fd, data, static_cast<size_t>(std::min(length, left)));
            if (read >= 0) {
                m_read += static_cast<zip_uint64_t>(read);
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
        // The change time also moves when only the metadata is altered: a chmod between AddFile
        // and Finish is enough to make the packing fail.
        return S_ISREG(info.st_mode) && info.st_dev == m_added.st_dev && info.st_ino == m_added.st_ino &&
               info.st_size == m_added.st_size && info.st_mtim.tv_sec == m_added.st_mtim.tv_sec &&
               info.st_mtim.tv_nsec == m_added.st_mtim.tv_nsec &&
               info.st_ctim.tv_sec == m_added.st_ctim.tv_sec &&
               info.st_ctim.tv_nsec == m_added.st_ctim.tv_nsec;
    }

    // Resetting the descriptor lets this run again harmlessly, after a failed open, on libzip's
    // close and from the destructor.
    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    // Answered from the state recorded at the add, so it works while the file is closed. The
    // result is the number of bytes filled in, and the modification time becomes the entry's time
    // stamp.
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

    // Shared, so that the folder's descriptor stays open until libzip frees the source, even if
    // the caller has let go of it by then.
    std::shared_ptr<const platform::FolderHandle> m_folder;
    QByteArray m_name;
    struct stat m_added;
    int m_fd = -1;
    zip_uint64_t m_read = 0;
    zip_error_t m_error;
};

} // namespace

// Where the archive is written: a new file in the held folder under a name of its own, renamed
// into place once libzip has written all of it and removed when it does not. Written through a
// buffer, so that libzip's many small writes and its going back to each entry's header cost no
// system call apiece.
class ArchiveFile {
public:
    ArchiveFile(const platform::FolderHandle &folder, QByteArray name)
        : m_folder(folder.Duplicate()), m_name(std::move(name)), m_partName(m_name + ".part") {
        zip_error_init(&m_error);
    }
    ~ArchiveFile() {
        Discard();
        zip_error_fini(&m_error);
    }
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    // During zip_close the writing runs from BEGIN_WRITE through writes, seeks and tells to
    // COMMIT_WRITE, or to ROLLBACK_WRITE when something fails.
    static zip_int64_t Callback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command) {
        auto *file = static_cast<ArchiveFile *>(userdata);
        switch (command) {
        case ZIP_SOURCE_STAT:
            // There is no earlier archive to read: the archive is always written anew. libzip
            // takes a missing file to be a read failing with ENOENT.
            zip_error_set(&file->m_error, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_BEGIN_WRITE:
            return file->Begin();
        case ZIP_SOURCE_WRITE:
            return file->Write(data, length);
        case ZIP_SOURCE_SEEK_WRITE:
            return file->Seek(data, length);
        case ZIP_SOURCE_TELL_WRITE:
            // The logical position, which counts bytes still waiting in the buffer.
            return static_cast<zip_int64_t>(file->m_offset);
        case ZIP_SOURCE_COMMIT_WRITE:
            return file->Commit();
        case ZIP_SOURCE_ROLLBACK_WRITE:
            file->Discard();
            return 0;
        // libzip removes the archive instead of writing it when it has no entries; a file that
        // never existed counts as removed.
        case ZIP_SOURCE_REMOVE:
            if (::unlinkat(file->m_folder.Descriptor(), file->m_name.constData(), 0) != 0 &&
                errno != ENOENT) {
                zip_error_set(&file->m_error, ZIP_ER_REMOVE, errno);
                return -1;
            }
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&file->m_error, data, length);
        case ZIP_SOURCE_FREE:
            // Owned by the archive object, which outlives libzip's use of it.
            return 0;
        // zip_open_from_source refuses a source that does not announce the seekable reading
        // commands, so they are listed although the default branch fails them.
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE,
                ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        default:
            // Reading the archive back: it is never asked for, there being no earlier one.
            zip_error_set(&file->m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

private:
    // The fill at which the buffer is sent, 1048576 bytes, not a hard limit: one large write can
    // take the buffer past it.
    static constexpr std::size_t BufferSize = std::size_t{1} << 20;

    zip_int64_t Fail(int zipError, int systemError) {
        zip_error_set(&m_error, zipError, systemError);
        return -1;
    }

    zip_int64_t Begin() {
        Discard();
        // O_EXCL refuses a part file that is already there. m_made is still false then, so Discard
        // leaves that file alone.
        m_fd = ::openat(m_folder.Descriptor(), m_partName.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            return Fail(ZIP_ER_TMPOPEN, errno);
        }
        m_made = true;
        m_buffer.reserve(BufferSize);
        m_bufferStart = m_offset = m_size = 0;
        return 0;
    }

    zip_int64_t Write(const void *data, zip_uint64_t length) {
        // The buffer holds the bytes from m_bufferStart on; a write anywhere else sends it first.
        if (m_offset < m_bufferStart || m_offset > m_bufferStart + m_buffer.size()) {
            if (!Flush()) {
                return Fail(ZIP_ER_WRITE, errno);
            }
            m_bufferStart = m_offset;
        }
        // A write inside the buffer patches it in place: with 100 bytes held from position 0, 10
        // bytes at 30 replace 30 to 39 and the size stays 100. A write at 100 appends.
        const std::size_t at = static_cast<std::size_t>(m_offset - m_bufferStart);
        m_buffer.resize(std::max<std::size_t>(m_buffer.size(), at + length));
        std::memcpy(m_buffer.data() + at, data, static_cast<std::size_t>(length));
        m_offset += length;
        m_size = std::max(m_size, m_offset);
        // Only a write that lengthened the buffer gets here, so m_offset is the buffer's end and
        // the next write in sequence starts an empty buffer there. If libzip then goes back to an
        // entry's header, that position lies before m_bufferStart and the buffer moves to it.
        if (m_buffer.size() >= BufferSize) {
            if (!Flush()) {
                return Fail(ZIP_ER_WRITE, errno);
            }
            m_bufferStart = m_offset;
        }
        return static_cast<zip_int64_t>(length);
    }

    zip_int64_t Seek(void *data, zip_uint64_t length) {
        auto *args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &m_error);
        if (!args) {
            return -1;
        }
        // An unknown whence gives -1 and is refused, like a target before the start. With a size
        // of 100, SEEK_END and -22 lead to 78. Only the position moves; the next write decides
        // whether the buffer must be sent.
        const zip_int64_t base = args->whence == SEEK_SET   ? 0
                                 : args->whence == SEEK_CUR ? static_cast<zip_int64_t>(m_offset)
                                 : args->whence == SEEK_END ? static_cast<zip_int64_t>(m_size)
                                                            : -1;
        if (base < 0 || base + args->offset < 0) {
            return Fail(ZIP_ER_INVAL, 0);
        }
        m_offset = static_cast<zip_uint64_t>(base + args->offset);
        return 0;
    }

    // Sends the whole buffer to m_bufferStart, going on after short writes and interruptions.
    // pwrite names the position itself, so no file position has to be kept in step. m_bufferStart
    // is left as it is: a caller that goes on writing must set it.
    bool Flush() {
        const char *data = m_buffer.data();
        std::size_t left = m_buffer.size();
        auto at = static_cast<off_t>(m_bufferStart);
        while (left > 0) {
            const ssize_t written = ::pwrite(m_fd, data, left, at);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                // A write of 0 bytes sets no errno, so EIO stands in, as callers report errno.
                errno = written < 0 ? errno : EIO;
                return false;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
            at += written;
        }
        m_buffer.clear();
        return true;
    }

    // The archive counts only once all of it is written and its file closed without error.
    zip_int64_t Commit() {
        if (!Flush()) {
            return Fail(ZIP_ER_WRITE, errno);
        }
        // The descriptor is given up before the result is known, so Discard cannot close it a
        // second time after an error.
        if (::close(std::exchange(m_fd, -1)) != 0) {
            return Fail(ZIP_ER_CLOSE, errno);
        }
        // Both names lie in the same folder, so the rename replaces an earlier archive of that
        // name in one step. If it fails, m_made is still true and Discard removes the part file.
        if (::renameat(m_folder.Descriptor(), m_partName.constData(), m_folder.Descriptor(),
                       m_name.constData()) != 0) {
            return Fail(ZIP_ER_RENAME, errno);
        }
        m_made = false;
        return 0;
    }

    // Nothing of an archive not committed stays; a file of that name this object did not make is
    // not its to remove.
    void Discard() {
        if (m_fd >= 0) {
            ::close(std::exchange(m_fd, -1));
        }
        if (std::exchange(m_made, false)) {
            ::unlinkat(m_folder.Descriptor(), m_partName.constData(), 0);
        }
        m_buffer.clear();
    }

    platform::FolderHandle m_folder;
    QByteArray m_name;
    QByteArray m_partName;
    int m_fd = -1;
    // True only while a part file made by this object waits to be renamed or removed.
    bool m_made = false;
    std::vector<char> m_buffer;
    zip_uint64_t m_bufferStart = 0;
    zip_uint64_t m_offset = 0;
    // The furthest position written, buffered bytes included; SEEK_END counts from it.
    zip_uint64_t m_size = 0;
    zip_error_t m_error;
};

ZipArchive::ZipArchive(const platform::FolderHandle &folder, const QString &name)
    : m_path(folder.PathOf(name)), m_file(std::make_unique<ArchiveFile>(folder, QFile::encodeName(name))) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(&ArchiveFile::Callback, m_file.get(), &error);
    if (source) {
        // ZIP_TRUNCATE starts with no entries whatever lies under the name, and no file is made
        // before Finish. On failure the source still belongs to this constructor, which has to
        // free it.
        m_zip = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!m_zip) {
            zip_source_free(source);
        }
    }
    if (!m_zip) {
        // The text is copied out before zip_error_fini releases the error that holds it.
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw BundleWriteException("Cannot create the bundle archive \"" + m_path + "\": " + text);
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
    if (m_zip) {
        zip_discard(m_zip);
    }
}

void ZipArchive::Fail(const QString &what) {
    // The message is built first because zip_discard frees the archive together with its error
    // text. Clearing m_zip then keeps the destructor from discarding it twice.
    const QString text = what + " \"" + m_path + "\": " + QString::fromUtf8(zip_strerror(m_zip));
    zip_discard(m_zip);
    m_zip = nullptr;
    throw BundleWriteException(text);
}

void ZipArchive::AddFile(const QString &entryName, std::shared_ptr<const platform::FolderHandle> folder,
                         const QString &name) {
    const QByteArray file = QFile::encodeName(name);
    struct stat info {};
    // A link is examined itself, not its target, and so is turned away as not regular. This throw
    // leaves the archive open with its earlier entries, unlike the failures that go through Fail.
    if (::fstatat(folder->Descriptor(), file.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
        throw BundleWriteException("\"" + folder->PathOf(name) + "\" is not a file that can be packed");
    }
    // Ownership moves in steps: the data is ours until zip_source_function succeeds, then the
    // source owns it, and after zip_file_add the archive owns the source. Each failure below frees
    // just what is still ours.
    auto *data = new FileSource(std::move(folder), file, info);
    zip_source_t *source = zip_source_function(m_zip, &FileSource::Callback, data);
    if (!source) {
        delete data;
        Fail("Cannot add \"" + entryName + "\" to the bundle archive");
    }
    // Without ZIP_FL_OVERWRITE, an entry name already in the archive makes this fail.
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
    // A failed zip_close leaves the archive open, so Fail can still read its error and discard it;
    // a successful one has freed it, and the pointer must be cleared.
    if (zip_close(m_zip) != 0) {
        Fail("Cannot write the bundle archive");
    }
    m_zip = nullptr;
}

} // namespace brivan::bundle
