#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace brivan::standin {

struct FormPart {
    QList<QPair<QByteArray, QByteArray>> Headers;
    QString Name;
    std::optional<QString> FileName;
    QByteArray ContentType;
    QByteArray Content;
};

// Splits a multipart/form-data body by the boundary its content type names. Gives nothing when
// the content type has no boundary or the body is not framed by it (no closing delimiter, a part
// without its blank line, a part without a form-data name).
std::optional<QList<FormPart>> ParseFormData(const QByteArray &contentType, const QByteArray &body);

} // namespace brivan::standin
