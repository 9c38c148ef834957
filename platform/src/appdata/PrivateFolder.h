#pragma once

#include <QString>

namespace brivan::platform {

// Folders that only this user may enter. Each is checked after it is made or found: a directory,
// not a symbolic link, owned by this user; its mode is narrowed to 0700. A failed check throws
// brivan::IOException naming the folder. The result is the folder's canonical path.

// Makes (or finds) the folder at the path; its parent must exist.
QString EnsurePrivateFolder(const QString &path);

// Makes a new folder with a unique name (prefix plus six random characters) inside the parent.
QString MakeUniquePrivateFolder(const QString &parent, const QString &prefix);

} // namespace brivan::platform
