#pragma once

#include "PathGuard.h"

#include <QString>
#include <QStringList>

namespace brivan::companion {

// The companion's file work on the application's behalf. Every path is checked by the guard
// before any file is touched, so a refused path leaves every file as it was; no operation replaces an
// existing file. Failures throw with a message naming the path.
class FileOperations {
public:
    explicit FileOperations(PathGuard guard);

    // Copies files of the design application's output folder into a folder of the temporary one.
    void CopyAll(const QStringList &sources, const QString &targetFolder) const;
    // Moves files of the temporary folder into a folder of it.
    void MoveAll(const QStringList &sources, const QString &targetFolder) const;
    // Moves one file of the temporary folder to a new path in it.
    void Move(const QString &source, const QString &target) const;

private:
    // The checked target file of each source in the folder: one per file name, none existing.
    QStringList TargetsIn(const QStringList &sources, const QString &folder) const;

    PathGuard m_guard;
};

} // namespace brivan::companion
