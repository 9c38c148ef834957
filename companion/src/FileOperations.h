#pragma once

#include "PathGuard.h"
#include "PathWalk.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brivan::companion {

// The companion's file work on the application's behalf. Every path of a request is checked by
// the guard before any file or folder is touched, so a refused request leaves everything as it
// was; no operation replaces an existing file. What is carried out is checked again through the
// folders it was opened in: a file that changed after the guard looked is refused. Failures throw
// with a message naming the path.
class FileOperations {
public:
    // afterChecks runs between the checks of a request and its work; tests put a racing change of
    // the file system there.
    explicit FileOperations(PathGuard guard, std::function<void()> afterChecks = {});

    // Copies files of the design application's output folder into a folder of the temporary one.
    // A source with a second name (a hard link) is refused: the guard checks names, not data.
    void CopyAll(const QStringList &sources, const QString &targetFolder) const;
    // Moves files of the temporary folder into a folder of it.
    void MoveAll(const QStringList &sources, const QString &targetFolder) const;
    // Moves one file of the temporary folder to a new path in it.
    void Move(const QString &source, const QString &target) const;

private:
    using Transfer = void (*)(const Entry &from, const CheckedFile &source, const Entry &to,
                              const QString &target);

    // Checks every source, the folder and each file it would get, makes the folder, then moves or
    // copies the files one by one, each folder opened once.
    void TransferAll(const QStringList &sources, const QString &targetFolder, PathGuard::Root root,
                     Transfer transfer) const;
    void AfterChecks() const;

    PathGuard m_guard;
    std::function<void()> m_afterChecks;
};

} // namespace brivan::companion
