#pragma once

#include "appdata/PrivateFolder.h"

#include <QString>

namespace brivan::bundle {

// Guards one folder inside a held parent: the first Dispose (or the guard's end) removes the folder
// with everything in it, unless Keep is set. A folder that cannot be removed is left without an
// error; later calls do nothing.
class TemporaryDirectory {
public:
    TemporaryDirectory(const platform::FolderHandle &parent, QString name);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory &) = delete;
    TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;

    void Dispose();

    bool Keep = false;
    QString Path() const { return m_parent.PathOf(m_name); }

private:
    platform::FolderHandle m_parent;
    QString m_name;
    bool m_isDisposed = false;
};

} // namespace brivan::bundle
