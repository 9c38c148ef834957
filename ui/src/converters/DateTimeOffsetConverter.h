#pragma once

#include "bindings/IValueConverter.h"

#include <QDateTime>

#include <functional>

namespace brivan::ui {

// "DateTimeOffset": how long ago a point in time was ("Yesterday", "About 3 weeks ago"...).
// A date-time without zone is local time; one in the future reads as just now.
class DateTimeOffsetConverter : public IValueConverter {
public:
    using Clock = std::function<QDateTime()>;

    // Without a clock the converter reads the system clock.
    explicit DateTimeOffsetConverter(Clock clock = {});

    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;

    // The text for an elapsed time in milliseconds.
    static QString Describe(qint64 elapsedMs);

private:
    Clock m_clock;
};

} // namespace brivan::ui
