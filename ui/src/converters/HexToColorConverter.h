#pragma once

#include "bindings/IValueConverter.h"

namespace brivan::ui {

// A colour text (#RRGGBB, #AARRGGBB or AARRGGBB) as a solid colour. Texts that cannot hold a
// colour give opaque black; a value that is not a text gives the unset value.
class HexToColorConverter : public IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace brivan::ui
