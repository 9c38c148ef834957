/*
 * Keeps converters in a hash by key, with one instance shared by the whole process.
 */
#include "ConverterRegistry.h"

namespace brivan::ui {

ConverterRegistry &ConverterRegistry::Application() {
    static ConverterRegistry registry;
    return registry;
}

void ConverterRegistry::Add(const QString &key, std::shared_ptr<const IValueConverter> converter) {
    m_converters.insert(key, std::move(converter));
}

// The pointer is borrowed: the registry owns the converter, and replacing its key may destroy it.
const IValueConverter *ConverterRegistry::Find(const QString &key) const {
    const auto found = m_converters.constFind(key);
    return found == m_converters.cend() ? nullptr : found->get();
}

} // namespace brivan::ui
