#include "PluralizeConverter.h"

#include <QStringList>

namespace brivan::ui {

namespace {

// A count arrives as any integer type, or from QML as a number that may be a double.
bool IsExactlyOne(const QVariant &value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong() == 1;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 1.0;
    default:
        return false;
    }
}

} // namespace

QVariant PluralizeConverter::Convert(const QVariant &value, const QVariant &parameter) const {
    const QStringList forms = parameter.toString().split(QLatin1Char('|'));
    // A parameter with one form only gives that form for every count.
    return IsExactlyOne(value) || forms.size() < 2 ? forms.front() : forms.at(1);
}

QVariant PluralizeConverter::ConvertBack(const QVariant &, const QVariant &) const {
    return 0;
}

} // namespace brivan::ui
