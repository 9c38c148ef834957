#pragma once

#include <QDateTime>
#include <QString>

namespace brivan::client {

// Results of the two operations that the service client does not implement.
struct PluginVersion {
    QString Version;
    QString Type;
    QString Id;
    QString Notes;
};

struct ApiHealthStatus {
    QDateTime Date;
    QString NodeVersion;
    QString PackageHash;
    QString GitRev;
};

} // namespace brivan::client
