#pragma once

#include "IApplicationSettingsProvider.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace brivan::app {

// The packaged configuration: an XML file whose appSettings elements, wherever they stand, hold
// add entries with a key and a value. The file is read once; every lookup searches what it read.
class ApplicationSettingsProvider : public IApplicationSettingsProvider {
public:
    // Where the packaged file is: the file that the environment variable BRIVAN_CONFIGURATION
    // names, or else the first brivan/Configuration/app.config among the application's data
    // locations. Fails with ConfigurationException, naming the folders searched, when there is none.
    static QString PackagedConfigurationPath();

    // A provider over the packaged file, or over the file at the path, read and ready.
    static QCoro::Task<std::shared_ptr<IApplicationSettingsProvider>> CreateInstance();
    static QCoro::Task<std::shared_ptr<IApplicationSettingsProvider>> CreateInstance(QString path);

    explicit ApplicationSettingsProvider(QString path);

    // Reads the file. A file that is missing or unreadable, is not well-formed XML or declares a
    // document type (so no entity of its own or from elsewhere is ever expanded) fails with
    // ConfigurationException.
    QCoro::Task<> Init();

    QString ApiBaseUrl() const override;
    QString HockeyAppKey() const override;
    QString GetValue(const QString &key) const override;

private:
    struct Entry {
        std::optional<QString> Key;
        std::optional<QString> Value;
    };

    void Parse(const QByteArray &text);

    QString m_path;
    bool m_loaded = false;
    bool m_hasAppSettings = false;
    // The add children of every appSettings element, in document order.
    std::vector<Entry> m_settings;
};

} // namespace brivan::app
