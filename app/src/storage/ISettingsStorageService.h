#pragma once

#include "storage/BundleUploadSettings.h"

#include <QCoro/QCoroTask>

#include <QDateTime>

#include <memory>

namespace brivan::app {

// The application's small local state: the upload history and the time of the last update check.
class ISettingsStorageService {
public:
    virtual ~ISettingsStorageService() = default;

    // The upload history, or nothing when none has been saved. The object is the one the service
    // keeps: changes to it are saved by SaveLastBundleUpload.
    virtual QCoro::Task<std::shared_ptr<BundleUploadSettings>> GetLastBundleUpload() = 0;
    virtual QCoro::Task<> SaveLastBundleUpload(std::shared_ptr<BundleUploadSettings> settings) = 0;

    // The time of the last update check, to the minute, in local time; the earliest date-time when
    // none is stored or it cannot be read.
    virtual QDateTime LastUpdateCheck() const = 0;
    virtual void SetLastUpdateCheck(const QDateTime &time) = 0;
};

} // namespace brivan::app
