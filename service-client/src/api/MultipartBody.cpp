#include "api/MultipartBody.h"

namespace brivan::client {

namespace {

// A name inside a quoted header parameter: quote and line breaks escaped the way browsers write
// them in form-data, so no name can end the parameter or the header.
QByteArray QuotedParameter(const QString &value) {
    QByteArray text = value.toUtf8();
    text.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + text + '"';
}

QByteArray PlainText(const json::Json &value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return QByteArray::fromStdString(value.get<std::string>());
    }
    return QByteArray::fromStdString(json::Dump(value, false));
}

} // namespace

MultipartBody BundleUploadBody(const QString &boundary, const QString &fileName, const QByteArray &archive,
                               const json::Json &description) {
    const QByteArray delimiter = "--" + boundary.toLatin1();
    QByteArray body;
    body.reserve(archive.size() + 2048);
    body += delimiter + "\r\n";
    body += "Content-Type: application/tar+gzip\r\n";
    body +=
        "Content-Disposition: form-data; name=\"file\"; filename=" + QuotedParameter(fileName) + "\r\n\r\n";
    body += archive;
    for (const auto &[name, value] : description.items()) {
        body += "\r\n" + delimiter + "\r\n";
        body += "Content-Type: application/json; charset=utf-8\r\n";
        body += "Content-Disposition: form-data; name=" + QuotedParameter(QString::fromStdString(name)) +
                "\r\n\r\n";
        body += PlainText(value);
    }
    body += "\r\n" + delimiter + "--\r\n";
    return {"multipart/form-data; boundary=\"" + boundary.toLatin1() + '"', body};
}

} // namespace brivan::client
