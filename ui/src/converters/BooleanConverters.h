#pragma once

#include "bindings/IValueConverter.h"

namespace brivan::ui {

// "BoolToVisibility": true shows, anything else collapses.
class BooleanToVisibilityConverter : public IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;
};

// "InvertBoolToVisibility": true collapses, anything else shows.
class InvertBooleanToVisibilityConverter : public IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;
};

// "IsChecked": whether the value is the text of the parameter; back, the parameter itself.
class IsCheckedConverter : public IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace brivan::ui
