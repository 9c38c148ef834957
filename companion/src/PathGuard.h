#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace brivan::companion {

// A path a file operation may not touch; the message names the path and why.
class PathRefused : public std::runtime_error {
public:
    PathRefused(const QString &path, const std::string &reason);
};

// An existing regular file as the guard found it: its path and which file it was.
struct CheckedFile {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
};

// Decides which paths the file operations may use. Every path must be absolute and plain (no ".",
// "..", doubled or trailing separators), no longer than the system takes, lie inside one of the
// two folders the companion was started with, and reach its end through no symbolic link; what
// exists must be a regular file or a folder as the operation needs. Reading is allowed from the
// design application's output folder and from the application's temporary folder; writing and
// moving only inside the latter. Checking never makes anything.
class PathGuard {
public:
    enum class Root { Output, Temporary };

    // Both folders must exist; they are used in their canonical form. Throws std::invalid_argument.
    PathGuard(const QString &outputFolder, const QString &temporaryRoot);

    // An existing regular file inside the root; in the output folder, one with no second name.
    CheckedFile ExistingFile(const QString &path, Root root) const;
    // ExistingFile for each path of one request, in order; the folders they lie in are looked at
    // once, however many of the files they hold.
    std::vector<CheckedFile> ExistingFiles(const QStringList &paths, Root root) const;
    // A file that does not exist yet, inside the temporary folder, in a folder that exists (or,
    // with folderMayBeMissing, in one that a checked MakeFolder will make inside a folder that
    // exists).
    QString NewFile(const QString &path, bool folderMayBeMissing = false) const;
    // NewFile for each path of one request, in order, its folders looked at once.
    QStringList NewFiles(const QStringList &paths, bool folderMayBeMissing = false) const;
    // A folder inside the temporary folder; returns whether it exists already.
    bool Folder(const QString &path) const;
    // Makes a folder that Folder() found missing, inside its parent folder, which must exist.
    void MakeFolder(const QString &path) const;

    const QString &OutputFolder() const { return m_output; }
    const QString &TemporaryRoot() const { return m_temporary; }

private:
    // What the checks of one request found so far: for each folder looked at, the index of its
    // first missing component or -1; and whether the root was still canonical.
    struct Findings {
        QHash<QString, qsizetype> folders;
        bool rootChecked = false;
    };

    // Checks the form of the path and every component below the root that exists; returns the
    // index of the first missing component, or -1 when the whole path exists, and then what the
    // last component is (seen without following a link) in info.
    qsizetype CheckComponents(const QString &path, Root root, Findings &findings, struct stat &info) const;
    // Checks the folders the path lies in, its components below the root up to (not including)
    // end; returns the index of the first missing one, or -1.
    qsizetype CheckFolders(const QString &path, const QString &base, const QStringList &components,
                           qsizetype end, Findings &findings) const;
    const QString &RootPath(Root root) const;

    QString m_output;
    QString m_temporary;
};

} // namespace brivan::companion
