/*
 * Supplies the default ConvertBack, which throws an error naming the converter's runtime class.
 */
#include "ValueConverter.h"

#include <stdexcept>

namespace brivan::ui {

QVariant ValueConverter::ConvertBack(const QVariant &, QMetaType, const QVariant &) const {
    throw std::logic_error(std::string(metaObject()->className()) + " converts one way only");
}

} // namespace brivan::ui
