#include "ApplicationSettingsProvider.h"

#include "configuration/ConfigurationException.h"

#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace brivan::app {

namespace {

const QString apiBaseUrlKey = QStringLiteral("api:baseUrl");
const QString hockeyAppApiKey = QStringLiteral("hockeyapp:apiKey");

const QString OverrideVariable = QStringLiteral("BRIVAN_CONFIGURATION");
const QString PackagedPath = QStringLiteral("brivan/Configuration/app.config");

bool Named(const QXmlStreamReader &reader, QLatin1StringView name) {
    return reader.namespaceUri().isEmpty() && reader.name() == name;
}

std::optional<QString> Attribute(const QXmlStreamAttributes &attributes, QLatin1StringView name) {
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.namespaceUri().isEmpty() && attribute.name() == name) {
            return attribute.value().toString();
        }
    }
    return std::nullopt;
}

} // namespace

QString ApplicationSettingsProvider::PackagedConfigurationPath() {
    const QString chosen = qEnvironmentVariable(OverrideVariable.toLocal8Bit().constData());
    if (!chosen.isEmpty()) {
        return chosen;
    }
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, PackagedPath);
    if (found.isEmpty()) {
        throw ConfigurationException(
            QStringLiteral("The packaged configuration %1 is in none of the folders %2, and %3 names no file")
                .arg(PackagedPath,
                     QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)
                         .join(QStringLiteral(", ")),
                     OverrideVariable));
    }
    return found;
}

QCoro::Task<std::shared_ptr<IApplicationSettingsProvider>> ApplicationSettingsProvider::CreateInstance() {
    co_return co_await CreateInstance(PackagedConfigurationPath());
}

QCoro::Task<std::shared_ptr<IApplicationSettingsProvider>>
ApplicationSettingsProvider::CreateInstance(QString path) {
    auto provider = std::make_shared<ApplicationSettingsProvider>(std::move(path));
    co_await provider->Init();
    co_return provider;
}

ApplicationSettingsProvider::ApplicationSettingsProvider(QString path) : m_path(std::move(path)) {}

QCoro::Task<> ApplicationSettingsProvider::Init() {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ConfigurationException(
            QStringLiteral("The configuration \"%1\" cannot be read: %2").arg(m_path, file.errorString()));
    }
    Parse(file.readAll());
    co_return;
}

void ApplicationSettingsProvider::Parse(const QByteArray &text) {
    std::vector<Entry> entries;
    bool hasAppSettings = false;
    // For each open element, whether it is an appSettings element.
    std::vector<bool> open;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            reader.raiseError(QStringLiteral("a document type declaration is not allowed"));
            break;
        case QXmlStreamReader::StartElement: {
            if (!open.empty() && open.back() && Named(reader, QLatin1StringView("add"))) {
                const QXmlStreamAttributes attributes = reader.attributes();
                entries.push_back({Attribute(attributes, QLatin1StringView("key")),
                                   Attribute(attributes, QLatin1StringView("value"))});
            }
            const bool appSettings = Named(reader, QLatin1StringView("appSettings"));
            hasAppSettings = hasAppSettings || appSettings;
            open.push_back(appSettings);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        // Only the place: the reader's own words can quote a piece of a value (an entity name, a
        // character), and values hold secrets.
        QString message =
            QStringLiteral("The configuration \"%1\" is not well-formed XML at line %2, column %3")
                .arg(m_path)
                .arg(reader.lineNumber())
                .arg(reader.columnNumber());
        if (reader.error() == QXmlStreamReader::CustomError) {
            message += QStringLiteral(": ") + reader.errorString();
        }
        throw ConfigurationException(message);
    }
    m_settings = std::move(entries);
    m_hasAppSettings = hasAppSettings;
    m_loaded = true;
}

QString ApplicationSettingsProvider::ApiBaseUrl() const {
    return GetValue(apiBaseUrlKey);
}

QString ApplicationSettingsProvider::HockeyAppKey() const {
    return GetValue(hockeyAppApiKey);
}

QString ApplicationSettingsProvider::GetValue(const QString &key) const {
    if (!m_loaded) {
        throw ConfigurationException(
            QStringLiteral("The configuration \"%1\" has not been read").arg(m_path));
    }
    if (!m_hasAppSettings) {
        throw ConfigurationException(
            QStringLiteral("The configuration \"%1\" has no appSettings element").arg(m_path));
    }
    // An entry without a key matches no key; it does not keep later entries from being found.
    for (const Entry &entry : m_settings) {
        if (entry.Key == key) {
            if (!entry.Value) {
                throw ConfigurationException(
                    QStringLiteral("The configuration entry \"%1\" in \"%2\" has no value").arg(key, m_path));
            }
            return *entry.Value;
        }
    }
    throw ConfigurationException(
        QStringLiteral("The configuration \"%1\" has no entry \"%2\"").arg(m_path, key));
}

} // namespace brivan::app
