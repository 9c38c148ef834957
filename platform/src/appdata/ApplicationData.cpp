/*
 * Turns two base folders into the application's own paths and makes missing folders on each call,
 * so asking for the settings file creates its folder but not the file.
 */
#include "ApplicationData.h"

#include "PrivateFolder.h"

#include "core/IOException.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brivan::platform {

namespace {

const QString FolderName = QStringLiteral("brivan");

void MakePath(const QString &path) {
    // mkpath also succeeds when the folder is already there, so repeated calls pass.
    if (!QDir().mkpath(path)) {
        throw IOException("The folder \"" + path.toStdString() + "\" cannot be made");
    }
}

} // namespace

ApplicationData::ApplicationData(QString dataHome, QString cacheHome)
    : m_dataHome(std::move(dataHome)), m_cacheHome(std::move(cacheHome)) {}

ApplicationData ApplicationData::Current() {
    return ApplicationData(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                           QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

QString ApplicationData::LocalFolder() const {
    const QString folder = QDir(m_dataHome).filePath(FolderName);
    MakePath(folder);
    // The folder must exist by now: canonicalFilePath gives an empty text for a missing path.
    return QFileInfo(folder).canonicalFilePath();
}

QString ApplicationData::LocalSettingsFile() const {
    return QDir(LocalFolder()).filePath(QStringLiteral("settings.ini"));
}

QString ApplicationData::TemporaryFolder() const {
    // EnsurePrivateFolder makes one level only, hence the order: cache home, own folder, then
    // temp.
    MakePath(m_cacheHome);
    const QString own = EnsurePrivateFolder(QDir(m_cacheHome).filePath(FolderName));
    return EnsurePrivateFolder(QDir(own).filePath(QStringLiteral("temp")));
}

} // namespace brivan::platform
