#pragma once

#include <QDateTime>
#include <QString>

namespace brivan::app {

// One entry of the upload history: the project a design document was last uploaded to.
struct BundleUploadProject {
    // When the entry was added or last updated (UTC).
    QDateTime CreatedAt;
    // The MD5 digest of the design document's identifier, as lower-case hexadecimal text.
    QString DocumentId;
    QString ProjectId;

    bool operator==(const BundleUploadProject &) const = default;
};

} // namespace brivan::app
