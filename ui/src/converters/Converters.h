#pragma once

#include "converters/IValueConverter.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brivan::ui {

// The application's converters under their resource keys ("BoolToVisibility",
// "InvertBoolToVisibility", "DateTimeOffset", "ImageUri", "IsChecked", "Pluralize" and
// "HexToColor"). Markup converts through it: Converters.Convert("Pluralize", count, "artboard|artboards").
class Converters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Converters(QObject *parent = nullptr);

    // Null when no converter has the key.
    const IValueConverter *Find(const QString &key) const;

    // An unknown key, or a conversion that has no way back, is a script error in the calling markup
    // (std::invalid_argument when called outside an engine).
    Q_INVOKABLE QVariant Convert(const QString &key, const QVariant &value,
                                 const QVariant &parameter = {}) const;
    Q_INVOKABLE QVariant ConvertBack(const QString &key, const QVariant &value,
                                     const QVariant &parameter = {}) const;

private:
    template <typename Conversion> QVariant Run(const QString &key, Conversion conversion) const;

    QHash<QString, std::shared_ptr<const IValueConverter>> m_converters;
};

} // namespace brivan::ui
