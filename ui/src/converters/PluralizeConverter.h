#pragma once

#include "bindings/IValueConverter.h"

namespace brivan::ui {

// "Pluralize": the parameter holds "singular|plural"; a count of exactly 1 takes the singular.
class PluralizeConverter : public IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace brivan::ui
