/*
 * Provides the lookups on a received request and the builders for replies. Json, Data and Error
 * all end in Text, which fills in the reason phrase and the content type; the headers that every
 * reply shares are added when it is sent.
 */
#include "HttpMessage.h"

namespace brivan::standin {

// Returns the first match. An absent header and an empty one look the same to the caller.
QByteArray Request::Header(const QByteArray &name) const {
    for (const auto &[key, value] : HeaderList) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

std::optional<Json> Request::JsonBody() const {
    // The last argument turns exceptions off: malformed text, an empty body included, gives a
    // discarded value instead of a throw.
    Json json = Json::parse(Body.constBegin(), Body.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    return json;
}

// Inside Response the name Json means this function, so the JSON type has to be written
// standin::Json.
Response Response::Json(int status, const standin::Json &body) {
    return Text(status, "application/json; charset=utf-8", QByteArray::fromStdString(body.dump()));
}

Response Response::Text(int status, const QByteArray &contentType, const QByteArray &body) {
    return {status, ReasonPhrase(status), {{"Content-Type", contentType}}, body};
}

Response Response::Data(const standin::Json &data, int status) {
    return Json(status, standin::Json{{"code", "ok"}, {"status", status}, {"data", data}});
}

Response Response::Error(int status, const char *code, const QString &message) {
    return Json(status,
                standin::Json{
                    {"code", code}, {"status", status}, {"message", message.toStdString()}, {"error", code}});
}

QByteArray ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        // Fault switches may ask for any status from 100 to 599, so unlisted ones need a phrase
        // too: 206 gives "OK", 418 gives "Error".
        return status >= 200 && status < 300 ? "OK" : "Error";
    }
}

} // namespace brivan::standin
