#pragma once

#include <QMetaType>
#include <QObject>
#include <QVariant>

namespace brivan::ui {

// Turns a source value into what a bound property shows, and back for two-way bindings. The markup
// creates converters once, as shared objects, and names them in each `Bind` that uses them.
class ValueConverter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QVariant Convert(const QVariant &value, QMetaType targetType,
                             const QVariant &parameter) const = 0;
    // Converters that are never used in two-way bindings keep this default, which fails.
    virtual QVariant ConvertBack(const QVariant &value, QMetaType targetType,
                                 const QVariant &parameter) const;
};

} // namespace brivan::ui
