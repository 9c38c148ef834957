#pragma once

#include "bindings/IValueConverter.h"

#include <QHash>
#include <QString>

#include <memory>

namespace brivan::ui {

// Converters by resource key, the way the markup names them. The application's registry is filled
// once, when the module "Brivan" is first imported, and shared by every binding and by the markup's
// `Converters`.
class ConverterRegistry {
public:
    static ConverterRegistry &Application();

    // A converter added under a key that is taken replaces the one there.
    void Add(const QString &key, std::shared_ptr<const IValueConverter> converter);
    // Null when no converter has the key; keys are compared exactly.
    const IValueConverter *Find(const QString &key) const;

private:
    QHash<QString, std::shared_ptr<const IValueConverter>> m_converters;
};

} // namespace brivan::ui
