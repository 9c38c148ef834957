#pragma once

#include "models/Tokens.h"

#include <QString>

#include <optional>

namespace brivan::app {

// The token as the credential vault keeps it: a JSON object with "AccessToken", "ExpiresIn",
// "ExpiredAt" (a round-trip date-time), "RefreshToken" and "TokenType", in that order, without
// indentation; a text without a value is null.
QString WriteTokenJson(const client::UserToken &token);

// Reads that form (member names in any letter case, unknown members skipped). Nothing for a text
// that is not such a document; the reason, which never quotes the text, goes to whyNot.
std::optional<client::UserToken> ReadTokenJson(const QString &text, std::string &whyNot);

} // namespace brivan::app
