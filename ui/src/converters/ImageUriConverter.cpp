/*
 * Lets an address text through as a URL when it parses strictly and has a scheme, and gives an
 * empty URL otherwise.
 */
#include "ImageUriConverter.h"

#include <QUrl>

namespace brivan::ui {

QVariant ImageUriConverter::Convert(const QVariant &value, const QVariant &) const {
    const QString text = value.toString();
    if (text.isEmpty()) {
        return QUrl();
    }
    // Strict parsing rejects mistakes that the tolerant default would try to repair.
    const QUrl address(text, QUrl::StrictMode);
    return address.isValid() && !address.isRelative() ? address : QUrl();
}

QVariant ImageUriConverter::ConvertBack(const QVariant &, const QVariant &) const {
    throw ConversionNotSupported("An image cannot be turned back into its address");
}

} // namespace brivan::ui
