#pragma once

#include <QString>

namespace brivan::platform {

// The application's own folders: the local folder under the user's data home and a private
// temporary folder under the cache home (on disk, since bundles can be large). Both are made on
// first use; the temporary one is checked each time it is asked for.
class ApplicationData {
public:
    ApplicationData(QString dataHome, QString cacheHome);

    // From $XDG_DATA_HOME and $XDG_CACHE_HOME, or their defaults.
    static ApplicationData Current();

    // <data home>/brivan
    QString LocalFolder() const;

    // The file of the local settings: settings.ini in the local folder.
    QString LocalSettingsFile() const;

    // <cache home>/brivan/temp, 0700, ours and no symbolic link; throws brivan::IOException when
    // it cannot be made so.
    QString TemporaryFolder() const;

private:
    QString m_dataHome;
    QString m_cacheHome;
};

} // namespace brivan::platform
