#pragma once

#include <QString>

namespace brivan::app {

// The fixed configuration packaged with the application, looked up by key.
class IApplicationSettingsProvider {
public:
    virtual ~IApplicationSettingsProvider() = default;

    // "api:baseUrl": the base address of the cloud service's web API.
    virtual QString ApiBaseUrl() const = 0;
    // "hockeyapp:apiKey": the key that configures the crash-reporting client.
    virtual QString HockeyAppKey() const = 0;
    // The value of the first entry with exactly this key; fails with ConfigurationException when
    // there is none or it has no value.
    virtual QString GetValue(const QString &key) const = 0;
};

} // namespace brivan::app
