/*
 * Turns a user token into compact JSON text and back. Writing fills the object field by field;
 * reading first parses the text, then leaves the mapping of members to the model reader, and
 * reports failures through whyNot instead of exceptions.
 */
#include "storage/TokenJson.h"

#include "storage/DateTimeText.h"

#include "json/ModelJson.h"

namespace brivan::app {

namespace {

using Json = client::json::Json;

Json Text(const QString &text) {
    // Null and empty differ here: a null QString is written as null, an empty one as "".
    return text.isNull() ? Json(nullptr) : Json(text.toStdString());
}

} // namespace

QString WriteTokenJson(const client::UserToken &token) {
    Json json = Json::object();
    json["AccessToken"] = Text(token.AccessToken);
    json["ExpiresIn"] = token.ExpiresIn;
    // An invalid date-time has no usable text form, so the first moment of year 1 is written,
    // without a zone.
    json["ExpiredAt"] = token.ExpiredAt.isValid() ? WriteRoundTripDate(token.ExpiredAt).toStdString()
                                                  : std::string("0001-01-01T00:00:00");
    json["RefreshToken"] = Text(token.RefreshToken);
    json["TokenType"] = Text(token.TokenType);
    return QString::fromStdString(client::json::Dump(json, false));
}

std::optional<client::UserToken> ReadTokenJson(const QString &text, std::string &whyNot) {
    // Parsed without exceptions: the parser's own messages quote the text, which is a secret.
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    // With exceptions off, a failed parse yields a discarded value; empty text ends here as well.
    if (json.is_discarded() || !json.is_object()) {
        whyNot = "it is not a JSON object";
        return std::nullopt;
    }
    try {
        return client::json::Read<client::UserToken>(json);
    } catch (const client::json::JsonReadException &error) {
        whyNot = error.what();
        return std::nullopt;
    }
}

} // namespace brivan::app
