/*
 * Turns booleans and texts into visibilities or check marks and back, judging a value by its exact
 * QVariant type before reading it. The two visibility converters share IsTrue on the way out and
 * AsVisibility on the way back; what those helpers do not recognise counts as not true or as no
 * visibility.
 */
#include "BooleanConverters.h"

#include "bindings/Visibility.h"

#include <optional>

namespace brivan::ui {

namespace {

// toBool() alone would also accept the number 1 or the text "true"; the type test makes both count
// as not true.
bool IsTrue(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

// QML hands enumeration values over as plain numbers, so those count as a visibility too.
std::optional<Visibility> AsVisibility(const QVariant &value) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<Visibility>()) {
        return value.value<Visibility>();
    }
    if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<double>()) {
        // Compared as a double, so that 0.5 matches no member instead of being cut to 0.
        const double number = value.toDouble();
        if (number == static_cast<int>(Visibility::Visible)) {
            return Visibility::Visible;
        }
        if (number == static_cast<int>(Visibility::Collapsed)) {
            return Visibility::Collapsed;
        }
    }
    return std::nullopt;
}

bool IsText(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<QString>();
}

} // namespace

QVariant BooleanToVisibilityConverter::Convert(const QVariant &value, const QVariant &) const {
    return QVariant::fromValue(IsTrue(value) ? Visibility::Visible : Visibility::Collapsed);
}

QVariant BooleanToVisibilityConverter::ConvertBack(const QVariant &value, const QVariant &) const {
    // An empty optional equals no member, so an unrecognised value gives false here and in the
    // inverted converter too.
    return AsVisibility(value) == Visibility::Visible;
}

QVariant InvertBooleanToVisibilityConverter::Convert(const QVariant &value, const QVariant &) const {
    return QVariant::fromValue(IsTrue(value) ? Visibility::Collapsed : Visibility::Visible);
}

QVariant InvertBooleanToVisibilityConverter::ConvertBack(const QVariant &value, const QVariant &) const {
    return AsVisibility(value) == Visibility::Collapsed;
}

QVariant IsCheckedConverter::Convert(const QVariant &value, const QVariant &parameter) const {
    // Without the type tests the number 1 would match the text "1".
    return IsText(value) && IsText(parameter) && value.toString() == parameter.toString();
}

QVariant IsCheckedConverter::ConvertBack(const QVariant &, const QVariant &parameter) const {
    return parameter;
}

} // namespace brivan::ui
