#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace brivan::platform
