#pragma once

#include <QDateTime>
#include <QString>

namespace brivan::client {

// A date-time without a value (an invalid QDateTime) travels as the wire's default date-time,
// "0001-01-01T00:00:00"; only optional date-times travel as null.

struct BaseTimestampModel {
    QDateTime CreatedAt;
    QDateTime UpdatedAt;
};

struct BaseModel {
    QString Id;
    QDateTime CreatedAt;
    QDateTime UpdatedAt;
};

} // namespace brivan::client
