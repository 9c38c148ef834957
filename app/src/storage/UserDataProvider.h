#pragma once

#include "services/IUserDataProvider.h"

#include "appdata/ILocalSettings.h"

#include <memory>

namespace brivan::app {

// The user data store over the application's local settings: each value is its JSON text under the
// caller's key. Every instance works on the same settings.
class UserDataProvider : public client::IUserDataProvider {
public:
    explicit UserDataProvider(std::shared_ptr<platform::ILocalSettings> localSettings);

    bool HasData(const QString &name) const override;
    void RemoveData(const QString &name) override;
    // Removes every value of the local settings, also those not written through this store.
    void Clear() override;

protected:
    std::optional<QString> ReadText(const QString &name) const override;
    void WriteText(const QString &name, const QString &text) override;

private:
    std::shared_ptr<platform::ILocalSettings> m_localSettings;
};

} // namespace brivan::app
