#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brivan::app {

// The earliest date-time the application represents (the first moment of the year 1, UTC): what a
// missing or unreadable time reads as, so that anything compared with it comes later.
QDateTime EarliestDateTime();

// A date-time in ISO 8601 round-trip form, as the application's own JSON files carry it:
// "2019-05-01T12:34:56.789Z" for UTC (fractions without trailing zeros, none when whole), with the
// offset ("+02:00") otherwise.
QString WriteRoundTripDate(const QDateTime &dateTime);

// Reads that form, with up to seven fraction digits (kept to the millisecond), a "Z", an offset,
// or no zone (local time). Nothing when the text is not such a date-time.
std::optional<QDateTime> ReadRoundTripDate(const QString &text);

} // namespace brivan::app
