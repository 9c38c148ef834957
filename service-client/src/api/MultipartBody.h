#pragma once

#include "json/JsonMapping.h"

#include <QByteArray>
#include <QString>

namespace brivan::client {

// A multipart "form-data" body and the content type that names its boundary.
struct MultipartBody {
    QByteArray ContentType;
    QByteArray Bytes;
};

// The body of a bundle upload: first the archive as the part "file" (declared as
// "application/tar+gzip"), then one part per top-level property of the description, in its order,
// each holding the value as plain text (a text without its quotes, null as nothing).
MultipartBody BundleUploadBody(const QString &boundary, const QString &fileName, const QByteArray &archive,
                               const json::Json &description);

} // namespace brivan::client
