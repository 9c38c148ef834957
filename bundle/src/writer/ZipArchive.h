#pragma once

#include "appdata/PrivateFolder.h"

#include <QString>

#include <memory>

struct zip;

namespace brivan::bundle {

class ArchiveFile;

// A ZIP archive being written with libzip, every entry deflated at level 6. Entries are files read
// only when the archive is finished, each through the folder it lies in, without following a link:
// a file swapped for another after it was added is not packed, and finishing fails. An archive not
// finished is discarded: nothing is written then.
class ZipArchive {
public:
    // The archive of that name in the folder, written through the folder's descriptor; throws
    // BundleWriteException.
    ZipArchive(const platform::FolderHandle &folder, const QString &name);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Adds the regular file of that name in the folder as the entry; throws BundleWriteException
    // when it is not one.
    void AddFile(const QString &entryName, std::shared_ptr<const platform::FolderHandle> folder,
                 const QString &name);
    // Writes the archive and closes it; throws BundleWriteException, and the archive is discarded.
    void Finish();

private:
    [[noreturn]] void Fail(const QString &what);

    QString m_path;
    // Declared before the archive, so that it is still there while libzip discards the archive.
    std::unique_ptr<ArchiveFile> m_file;
    zip *m_zip = nullptr;
};

} // namespace brivan::bundle
