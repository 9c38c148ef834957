#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace brivan::xd {

// File work the application cannot do itself: the design application's output folder is out of
// its reach, so the companion copies and moves on its behalf.
class IFileOperations {
public:
    virtual ~IFileOperations() = default;

    // Copies every file into the folder.
    virtual QCoro::Task<> CopyAll(QStringList sources, QString targetFolder) = 0;
    // Moves every file into the folder.
    virtual QCoro::Task<> MoveAll(QStringList sources, QString targetFolder) = 0;
    // Moves one file to the target path.
    virtual QCoro::Task<> Move(QString source, QString target) = 0;
};

} // namespace brivan::xd
