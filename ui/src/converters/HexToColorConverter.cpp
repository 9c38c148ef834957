/*
 * Reads a colour text as four pairs of hexadecimal digits, alpha first, after bringing it to eight
 * digits without "#".
 */
#include "HexToColorConverter.h"

#include <QColor>

#include <algorithm>

namespace brivan::ui {

namespace {

constexpr int DigitsOfColor = 8;

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QVariant HexToColorConverter::Convert(const QVariant &value, const QVariant &) const {
    if (value.metaType() != QMetaType::fromType<QString>()) {
        return {};
    }
    const QColor black(0, 0, 0, 255);
    QString text = value.toString();
    if (text.size() <= 6) {
        return black;
    }
    if (text.size() == 7) {
        // "#ec4333" becomes "FF#ec4333" and, once the "#" is gone, "FFec4333": an opaque alpha
        // ahead of the colour.
        text.prepend(QStringLiteral("FF"));
    }
    text.remove(QLatin1Char('#'));
    // Several "#" can leave fewer digits than a colour has; those texts hold no colour.
    if (text.size() < DigitsOfColor) {
        return black;
    }
    // toInt() would accept a sign, as in "+f", so the characters are tested first.
    if (!std::all_of(text.cbegin(), text.cbegin() + DigitsOfColor, IsHexDigit)) {
        return black;
    }
    int channels[4] = {};
    for (int i = 0; i < 4; ++i) {
        channels[i] = text.mid(i * 2, 2).toInt(nullptr, 16);
    }
    // QColor takes alpha last, while the text holds it first.
    return QColor(channels[1], channels[2], channels[3], channels[0]);
}

QVariant HexToColorConverter::ConvertBack(const QVariant &, const QVariant &) const {
    return {};
}

} // namespace brivan::ui
