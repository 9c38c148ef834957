#include "LocalSettings.h"

#include "core/IOException.h"

#include <QSettings>

#include <stdexcept>

namespace brivan::platform {

namespace {

const QString &Checked(const QString &key) {
    if (key.isEmpty()) {
        throw std::invalid_argument("A local-settings key may not be empty");
    }
    return key;
}

// A settings object keeps the first error it met for the rest of its life, so each operation takes
// a fresh one (the file's contents are shared between them and read again only when it changed).
template <typename Change> void Write(const QString &path, Change change) {
    QSettings settings(path, QSettings::IniFormat);
    change(settings);
    settings.sync();
    // A line the INI reader could not make sense of is a format error of the old file, which the
    // write has replaced; only a file that cannot be written loses the change.
    if (settings.status() == QSettings::AccessError) {
        throw IOException("The local settings cannot be saved to \"" + path.toStdString() + "\"");
    }
}

} // namespace

LocalSettings::LocalSettings(QString path) : m_path(std::move(path)) {}

std::optional<QString> LocalSettings::Value(const QString &key) const {
    const QVariant value = QSettings(m_path, QSettings::IniFormat).value(Checked(key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

void LocalSettings::SetValue(const QString &key, const QString &value) {
    Write(m_path, [&](QSettings &settings) { settings.setValue(Checked(key), value); });
}

bool LocalSettings::Contains(const QString &key) const {
    return QSettings(m_path, QSettings::IniFormat).contains(Checked(key));
}

void LocalSettings::Remove(const QString &key) {
    Write(m_path, [&](QSettings &settings) { settings.remove(Checked(key)); });
}

void LocalSettings::Clear() {
    Write(m_path, [](QSettings &settings) { settings.clear(); });
}

} // namespace brivan::platform
