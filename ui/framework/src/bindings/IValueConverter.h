#pragma once

#include <QVariant>

#include <stdexcept>

namespace brivan::ui {

// Turns a view-model value into what a control shows and back. `Bind` and the markup's `Converters`
// find converters by resource key in the ConverterRegistry. An invalid QVariant is the "unset"
// answer: a binding then gives its target the property's default, as for a missing value.
class IValueConverter {
public:
    virtual ~IValueConverter() = default;

    virtual QVariant Convert(const QVariant &value, const QVariant &parameter) const = 0;
    virtual QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const = 0;
};

// Thrown by a ConvertBack that has no way back.
class ConversionNotSupported : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace brivan::ui
