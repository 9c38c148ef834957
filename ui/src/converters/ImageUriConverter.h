#pragma once

#include "bindings/IValueConverter.h"

namespace brivan::ui {

// "ImageUri": the image source of an address text; an empty URL (an image without source) for an
// absent, empty or not absolute address.
class ImageUriConverter : public IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    // Throws ConversionNotSupported.
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace brivan::ui
