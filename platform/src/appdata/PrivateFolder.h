#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>

#include <sys/types.h>

namespace brivan::platform {

// Folders that only this user may enter. Each is checked after it is made or found: a directory,
// not a symbolic link, owned by this user; its mode is narrowed to 0700. A failed check throws
// brivan::IOException naming the folder. The path given back is that of the folder that was
// checked, read from its descriptor, whatever its name points to by then.

// Makes (or finds) the folder at the path; its parent must exist.
QString EnsurePrivateFolder(const QString &path);

// A new folder with a unique name (prefix plus six random characters) inside the parent, held
// open from its creation. Its entries are reached through that descriptor, so a name swapped for
// a symbolic link later leads no operation anywhere else. When the object goes, the folder is
// removed if it is empty and its name still leads to it; entries made inside are the owner's to
// remove.
class UniquePrivateFolder {
public:
    UniquePrivateFolder(const QString &parent, const QString &prefix);
    ~UniquePrivateFolder();
    UniquePrivateFolder(const UniquePrivateFolder &) = delete;
    UniquePrivateFolder &operator=(const UniquePrivateFolder &) = delete;

    const QString &Path() const { return m_path; }
    int Descriptor() const { return m_folder; }

    // Removes the entry of this name inside the folder (not a folder itself), if there is one.
    void RemoveEntry(const QByteArray &name) const;

private:
    int m_parent = -1;
    int m_folder = -1;
    QByteArray m_name;
    QString m_path;
};

class FolderHandle;

// A new file being written in a held folder. It counts only once closed without error: a file left
// unclosed, or whose write or close failed, is removed again.
class NewFile {
public:
    NewFile(NewFile &&other) noexcept;
    NewFile &operator=(NewFile &&) = delete;
    ~NewFile();

    void Write(std::string_view bytes);
    // Some file systems report a failed write only here.
    void Close();

private:
    friend class FolderHandle;
    NewFile(int folder, QByteArray name, QString path, int fd);
    [[noreturn]] void Fail(int error);

    int m_folder = -1;
    QByteArray m_name;
    QString m_path;
    int m_fd = -1;
};

// A folder held open by its descriptor. Everything made, written, listed or removed inside it is
// reached through that descriptor and names one entry at a time, never following a symbolic link:
// a folder of the path renamed or swapped for a link later leads no operation anywhere else. Every
// failure throws brivan::IOException naming the path. Names are single entries: no "/", not empty,
// "." or "..".
class FolderHandle {
public:
    // The private folder at the path (made when missing, as EnsurePrivateFolder does).
    static FolderHandle OpenPrivate(const QString &path);

    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    ~FolderHandle();

    // The folder's path when it was opened; only for messages and for peers that take paths.
    const QString &Path() const { return m_path; }
    // Path() followed by "/" and the name.
    QString PathOf(const QString &name) const;
    int Descriptor() const { return m_fd; }

    // A second handle on the same folder.
    FolderHandle Duplicate() const;
    // A new private folder inside (0700); an existing entry of that name is refused unless
    // mayExist, and then it must be a private folder of this user, which is narrowed to 0700.
    FolderHandle MakeFolder(const QString &name, bool mayExist = false) const;
    // The subfolder, or an IOException when it is missing, not a folder or a link.
    FolderHandle OpenFolder(const QString &name) const;
    // Whether an entry of that name exists (a link counts, it is not followed).
    bool Exists(const QString &name) const;
    // Creates a new file (0600) to be written; an existing entry of that name is refused.
    NewFile CreateNewFile(const QString &name) const;
    // Writes a new file (0600) with the bytes; an existing entry of that name is refused.
    void WriteNewFile(const QString &name, std::string_view bytes) const;
    // The names of the regular files directly inside, in no particular order.
    QStringList Files() const;
    // The names of every entry directly inside, in no particular order.
    QStringList Entries() const;
    // Removes the entry and, for a folder, everything below it; links are removed, never followed.
    // Returns false when something could not be removed (a missing entry counts as removed).
    bool RemoveTree(const QString &name) const;

private:
    FolderHandle(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    QByteArray Checked(const QString &name) const;

    int m_fd = -1;
    QString m_path;
};

// Removes the folder at the path with everything in it, the way FolderHandle::RemoveTree does.
// Returns false when something could not be removed; a missing folder counts as removed.
bool RemoveFolderTree(const QString &path);

} // namespace brivan::platform
