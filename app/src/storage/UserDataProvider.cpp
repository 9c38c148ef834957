/*
 * Passes the user data store's reads and writes straight through to the shared local settings,
 * holding no copy of its own, so a change is visible to every provider over the same settings.
 */
#include "storage/UserDataProvider.h"

#include <stdexcept>

namespace brivan::app {

UserDataProvider::UserDataProvider(std::shared_ptr<platform::ILocalSettings> localSettings)
    : m_localSettings(std::move(localSettings)) {
    // Tests the member, because the parameter has already been moved from.
    if (!m_localSettings) {
        throw std::invalid_argument("UserDataProvider needs the local settings");
    }
}

bool UserDataProvider::HasData(const QString &name) const {
    return m_localSettings->Contains(name);
}

void UserDataProvider::RemoveData(const QString &name) {
    m_localSettings->Remove(name);
}

void UserDataProvider::Clear() {
    m_localSettings->Clear();
}

std::optional<QString> UserDataProvider::ReadText(const QString &name) const {
    return m_localSettings->Value(name);
}

void UserDataProvider::WriteText(const QString &name, const QString &text) {
    m_localSettings->SetValue(name, text);
}

} // namespace brivan::app
