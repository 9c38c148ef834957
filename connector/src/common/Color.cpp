#include "common/Color.h"

namespace brivan::common {

QString Color::ToString() const {
    if (Red > 0xFF || Green > 0xFF || Blue > 0xFF) {
        // Outside the range a channel keeps all of its digits.
        const auto hex = [](std::uint16_t channel) {
            return QString::number(channel, 16).toUpper().rightJustified(2, u'0');
        };
        return u'#' + hex(Red) + hex(Green) + hex(Blue);
    }
    // Digit by digit: the colour collector makes one of these for every colour a bundle uses.
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    const char16_t text[7] = {u'#',
                              Digits[Red >> 4],
                              Digits[Red & 0xF],
                              Digits[Green >> 4],
                              Digits[Green & 0xF],
                              Digits[Blue >> 4],
                              Digits[Blue & 0xF]};
    return QString(reinterpret_cast<const QChar *>(text), 7);
}

} // namespace brivan::common
