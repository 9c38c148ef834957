#include "common/Color.h"

namespace brivan::common {

QString Color::ToString() const {
    const auto hex = [](std::uint16_t channel) {
        return QString::number(channel, 16).toUpper().rightJustified(2, u'0');
    };
    return u'#' + hex(Red) + hex(Green) + hex(Blue);
}

} // namespace brivan::common
