#pragma once

#include "storage/ISettingsStorageService.h"

#include "appdata/ILocalSettings.h"

namespace brivan::app {

// The upload history as "BundlesUploads.json" in the local folder, and the last update check under
// "LastUpdateCheckTime" in the local settings as "MM/dd/yyyy H:mm".
//
// The history is read until it is found once, then served from memory. It is written atomically:
// readers see the old file or the new one. A file that does not read as a history is moved aside to
// "BundlesUploads.json.unreadable" with a warning and the history reads as nothing, so uploads and
// the projects page go on working; the next save starts it afresh.
class SettingsStorageService : public ISettingsStorageService {
public:
    static constexpr auto BundlesUploadsMappingFilename = "BundlesUploads.json";
    // A file of an earlier format; it is only ever deleted.
    static constexpr auto LastBundleUploadSettingsFilename = "LastBundleUploadSettings.json";
    static constexpr auto LastUpdateCheckTimeKey = "LastUpdateCheckTime";

    SettingsStorageService(std::shared_ptr<platform::ILocalSettings> localSettings, QString localFolder);

    // Fails with brivan::IOException when a history file exists but cannot be read.
    QCoro::Task<std::shared_ptr<BundleUploadSettings>> GetLastBundleUpload() override;
    // Fails with brivan::IOException when the file cannot be written; the legacy file's deletion
    // afterwards never fails it.
    QCoro::Task<> SaveLastBundleUpload(std::shared_ptr<BundleUploadSettings> settings) override;

    QDateTime LastUpdateCheck() const override;
    void SetLastUpdateCheck(const QDateTime &time) override;

private:
    QString PathOf(const char *fileName) const;
    std::shared_ptr<BundleUploadSettings> ReadHistoryFile() const;

    std::shared_ptr<platform::ILocalSettings> m_localSettings;
    QString m_localFolder;
    std::shared_ptr<BundleUploadSettings> m_cachedSettings;
};

} // namespace brivan::app
