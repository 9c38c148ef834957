/*
 * Runs a converter found by its key on behalf of a script and reports failures in a form the
 * caller can handle. Convert and ConvertBack wrap the wanted call in a lambda and hand it to Run,
 * which does the lookup, the exception handling and the error report in one place.
 * AddApplicationConverters fills a registry with the converters that such lookups find.
 */
#include "Converters.h"

#include "converters/BooleanConverters.h"
#include "converters/DateTimeOffsetConverter.h"
#include "converters/HexToColorConverter.h"
#include "converters/ImageUriConverter.h"
#include "converters/PluralizeConverter.h"

#include <QJSEngine>

#include <stdexcept>

namespace brivan::ui {

// The registry is kept by reference and has to outlive this object.
Converters::Converters(const ConverterRegistry &registry, QObject *parent)
    : QObject(parent), m_registry(registry) {}

QVariant Converters::Convert(const QString &key, const QVariant &value, const QVariant &parameter) const {
    return Run(key, [&](const IValueConverter &converter) { return converter.Convert(value, parameter); });
}

QVariant Converters::ConvertBack(const QString &key, const QVariant &value, const QVariant &parameter) const {
    return Run(key,
               [&](const IValueConverter &converter) { return converter.ConvertBack(value, parameter); });
}

// A C++ exception must not unwind through the QML engine; it becomes an error of the calling script.
template <typename Conversion> QVariant Converters::Run(const QString &key, Conversion conversion) const {
    QString error;
    if (const IValueConverter *converter = m_registry.Find(key)) {
        try {
            return conversion(*converter);
        } catch (const std::exception &e) {
            error = QStringLiteral("Converter \"%1\": %2").arg(key, QString::fromUtf8(e.what()));
        }
    } else {
        error = QStringLiteral("No value converter has the key \"%1\"").arg(key);
    }
    // An object created directly from C++ belongs to no engine; the error then leaves as a C++
    // exception.
    QJSEngine *engine = qjsEngine(this);
    if (!engine) {
        throw std::invalid_argument(error.toStdString());
    }
    // throwError() marks the script error as pending and comes back, so a value must still be
    // returned.
    engine->throwError(error);
    return {};
}

void AddApplicationConverters(ConverterRegistry &registry) {
    registry.Add(QStringLiteral("BoolToVisibility"), std::make_shared<BooleanToVisibilityConverter>());
    registry.Add(QStringLiteral("InvertBoolToVisibility"),
                 std::make_shared<InvertBooleanToVisibilityConverter>());
    registry.Add(QStringLiteral("DateTimeOffset"), std::make_shared<DateTimeOffsetConverter>());
    registry.Add(QStringLiteral("ImageUri"), std::make_shared<ImageUriConverter>());
    registry.Add(QStringLiteral("IsChecked"), std::make_shared<IsCheckedConverter>());
    registry.Add(QStringLiteral("Pluralize"), std::make_shared<PluralizeConverter>());
    registry.Add(QStringLiteral("HexToColor"), std::make_shared<HexToColorConverter>());
}

} // namespace brivan::ui
