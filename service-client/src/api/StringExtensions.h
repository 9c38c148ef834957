#pragma once

#include <QString>

namespace brivan::client::StringExtensions {

// Lower-cases the first letter, then writes the delimiter before every run of capitals and the run
// in lower case: ("GrantType", "_") gives "grant_type", ("UserID", "_") gives "user_id".
QString ToDelimitedString(const QString &text, const QString &delimiter);

} // namespace brivan::client::StringExtensions
