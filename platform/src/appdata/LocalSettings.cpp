#include "LocalSettings.h"

#include "core/IOException.h"

#include <stdexcept>

namespace brivan::platform {

namespace {

const QString &Checked(const QString &key) {
    if (key.isEmpty()) {
        throw std::invalid_argument("A local-settings key may not be empty");
    }
    return key;
}

} // namespace

LocalSettings::LocalSettings(const QString &path) : m_settings(path, QSettings::IniFormat) {}

std::optional<QString> LocalSettings::Value(const QString &key) const {
    const QVariant value = m_settings.value(Checked(key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

void LocalSettings::SetValue(const QString &key, const QString &value) {
    m_settings.setValue(Checked(key), value);
    Commit();
}

bool LocalSettings::Contains(const QString &key) const {
    return m_settings.contains(Checked(key));
}

void LocalSettings::Remove(const QString &key) {
    m_settings.remove(Checked(key));
    Commit();
}

void LocalSettings::Clear() {
    m_settings.clear();
    Commit();
}

void LocalSettings::Commit() {
    m_settings.sync();
    // A line the INI reader could not make sense of is a format error of the old file, which the
    // write has replaced; only a file that cannot be written loses the change.
    if (m_settings.status() == QSettings::AccessError) {
        throw IOException("The local settings cannot be saved to \"" + m_settings.fileName().toStdString() +
                          "\"");
    }
}

} // namespace brivan::platform
