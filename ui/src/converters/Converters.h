#pragma once

#include "bindings/ConverterRegistry.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brivan::ui {

// The converters of the ConverterRegistry for script expressions of the markup, by the same keys
// that `Bind` names: Converters.Convert("Pluralize", count, "artboard|artboards").
class Converters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Converters(const ConverterRegistry &registry = ConverterRegistry::Application(),
                        QObject *parent = nullptr);

    // An unknown key, or a conversion that has no way back, is a script error in the calling markup
    // (std::invalid_argument when called outside an engine).
    Q_INVOKABLE QVariant Convert(const QString &key, const QVariant &value,
                                 const QVariant &parameter = {}) const;
    Q_INVOKABLE QVariant ConvertBack(const QString &key, const QVariant &value,
                                     const QVariant &parameter = {}) const;

private:
    template <typename Conversion> QVariant Run(const QString &key, Conversion conversion) const;

    const ConverterRegistry &m_registry;
};

// Adds the application's converters under their resource keys: "BoolToVisibility",
// "InvertBoolToVisibility", "DateTimeOffset", "ImageUri", "IsChecked", "Pluralize" and "HexToColor".
void AddApplicationConverters(ConverterRegistry &registry);

} // namespace brivan::ui
