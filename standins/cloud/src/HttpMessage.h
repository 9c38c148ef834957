#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivan::standin {

using Json = nlohmann::ordered_json;
using Headers = QList<QPair<QByteArray, QByteArray>>;

// One request as this stand-in reads it: the path split into decoded segments, so an identifier
// sent as "a%2Fb" is the one segment "a/b".
struct Request {
    QByteArray Method;
    QByteArray Target; // path and query as received (Qt's parser normalises only unreserved escapes)
    QStringList Segments;
    QMap<QString, QString> Query;
    Headers HeaderList;
    QByteArray Body;
    QString Origin; // scheme, host and port the request came to

    QByteArray Header(const QByteArray &name) const;
    // The JSON object of the body, or nothing when the body is not one.
    std::optional<Json> JsonBody() const;
};

struct Response {
    int Status = 200;
    QByteArray Reason;
    Headers HeaderList;
    QByteArray Body;

    static Response Json(int status, const standin::Json &body);
    static Response Text(int status, const QByteArray &contentType, const QByteArray &body);
    // The service's success envelope: code, status, data.
    static Response Data(const standin::Json &data, int status = 200);
    // The service's error envelope: code, status, message, error.
    static Response Error(int status, const char *code, const QString &message);
};

QByteArray ReasonPhrase(int status);

} // namespace brivan::standin
