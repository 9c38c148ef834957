/*
 * Turns a point in time into a rough English text by measuring the milliseconds from it to the
 * clock's present and handing them to Describe. Describe splits that span into units and answers
 * with the largest one that is not zero, or with seconds. A year counts as 365 days and a month as
 * 30, without regard to the calendar.
 */
#include "DateTimeOffsetConverter.h"

#include <algorithm>

namespace brivan::ui {

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 MsPerMinute = 60 * MsPerSecond;
constexpr qint64 MsPerHour = 60 * MsPerMinute;
constexpr qint64 MsPerDay = 24 * MsPerHour;

} // namespace

// Calling an empty std::function would throw, so the system clock takes its place.
DateTimeOffsetConverter::DateTimeOffsetConverter(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {}

QVariant DateTimeOffsetConverter::Convert(const QVariant &value, const QVariant &) const {
    if (value.metaType() != QMetaType::fromType<QDateTime>()) {
        return {};
    }
    const QDateTime then = value.toDateTime();
    if (!then.isValid()) {
        return {};
    }
    // Positive for a time in the past; msecsTo() compares instants, so the zones of the two may
    // differ.
    return Describe(then.msecsTo(m_clock()));
}

QVariant DateTimeOffsetConverter::ConvertBack(const QVariant &, const QVariant &) const {
    return {};
}

// The tests run from years down to minutes, and each relies on the larger units being zero. For 45
// days, years is 0 and months is 1, so the weeks are not looked at.
QString DateTimeOffsetConverter::Describe(qint64 elapsedMs) {
    const qint64 elapsed = std::max<qint64>(elapsedMs, 0);
    const qint64 days = elapsed / MsPerDay;
    const qint64 hours = elapsed % MsPerDay / MsPerHour;
    const qint64 minutes = elapsed % MsPerHour / MsPerMinute;
    const qint64 seconds = elapsed % MsPerMinute / MsPerSecond;
    const double totalDays = static_cast<double>(elapsed) / MsPerDay;
    const qint64 years = days / 365;
    const qint64 months = days / 30;
    const qint64 weeks = days / 7;
    const QString n = QString::number(static_cast<qint64>(totalDays / 365.0));

    if (years == 1) {
        return QStringLiteral("A year ago");
    }
    if (years > 1) {
        // Hours do not count here: 730 days and 5 hours is "2 years ago", 731 days is "About 2
        // years ago".
        return days % 365 == 0 ? n + QStringLiteral(" years ago")
                               : QStringLiteral("About %1 years ago").arg(n);
    }
    if (months == 1) {
        return QStringLiteral("About a month ago");
    }
    if (months > 1) {
        return QStringLiteral("About %1 months ago").arg(months);
    }
    if (weeks == 1) {
        return QStringLiteral("About a week ago");
    }
    if (weeks > 1) {
        return QStringLiteral("About %1 weeks ago").arg(weeks);
    }
    if (days == 1) {
        return QStringLiteral("Yesterday");
    }
    if (days > 1) {
        return QStringLiteral("%1 days ago").arg(days);
    }
    if (hours == 1) {
        return QStringLiteral("About an hour ago");
    }
    if (hours > 1) {
        return QStringLiteral("About %1 hours ago").arg(hours);
    }
    if (minutes == 1) {
        return QStringLiteral("About a minute ago");
    }
    if (minutes == 0) {
        return QStringLiteral("%1 seconds ago").arg(seconds);
    }
    return QStringLiteral("%1 minutes ago").arg(minutes);
}

} // namespace brivan::ui
