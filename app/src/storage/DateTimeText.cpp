/*
 * Converts date-times to and from the ISO 8601 text used in the JSON files. Writing derives
 * fraction and zone from the value, while reading checks the text against a pattern before Qt
 * parses it.
 */
#include "DateTimeText.h"

#include <QRegularExpression>

namespace brivan::app {

QDateTime EarliestDateTime() {
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

QString WriteRoundTripDate(const QDateTime &dateTime) {
    QString text = dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // The three-digit padding keeps the place value: 50 ms becomes "050", then ".05". A non-zero
    // ms has a non-zero digit, so the loop stops before the fraction is empty.
    if (const int ms = dateTime.time().msec(); ms != 0) {
        QString fraction = QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0'))) {
            fraction.chop(1);
        }
        text += QLatin1Char('.') + fraction;
    }
    if (dateTime.timeSpec() == Qt::UTC) {
        return text + QLatin1Char('Z');
    }
    const int offset = dateTime.offsetFromUtc();
    // The sign is taken from the offset itself, so the division works on the magnitude: -5400
    // seconds give 90 minutes and "-01:30".
    const int minutes = std::abs(offset) / 60;
    return text + QStringLiteral("%1%2:%3")
                      .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                      .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                      .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> ReadRoundTripDate(const QString &text) {
    // The reader below also takes forms that are not round-trip dates (a date alone, a comma for
    // the fraction); the pattern keeps to the one form.
    static const QRegularExpression form(QStringLiteral(
        R"(^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]{1,7})?(Z|[+-][0-9]{2}:[0-9]{2})?$)"));
    if (!form.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern checks only the shape; "2019-02-30T10:00:00" passes it and is turned away here.
    if (!dateTime.isValid()) {
        return std::nullopt;
    }
    return dateTime;
}

} // namespace brivan::app
