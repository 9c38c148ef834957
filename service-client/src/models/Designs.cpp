#include "models/Designs.h"

#include <array>
#include <stdexcept>

namespace brivan::client {

namespace {

constexpr std::array<const char *, 5> StatusNames{"New", "Ready", "Processing", "Queue", "Error"};

QUrl Below(const QUrl &prefix, const char *path) {
    if (prefix.isEmpty()) {
        return {};
    }
    return QUrl(prefix.toString(QUrl::FullyEncoded) + QLatin1String(path));
}

} // namespace

BundleStatus DesignInfoPreview::Status() const {
    if (!StatusValue.isNull()) {
        for (std::size_t i = 0; i < StatusNames.size(); ++i) {
            if (StatusValue.compare(QLatin1String(StatusNames[i]), Qt::CaseInsensitive) == 0) {
                return static_cast<BundleStatus>(i);
            }
        }
    }
    throw std::invalid_argument(StatusValue.isNull()
                                    ? std::string("The design carries no status")
                                    : "The design status \"" + StatusValue.toStdString() + "\" is not known");
}

void DesignInfoPreview::SetStatus(BundleStatus status) {
    StatusValue = QString::fromLatin1(StatusNames.at(static_cast<std::size_t>(status))).toLower();
}

QUrl DesignInfoBase::PreviewUrl() const {
    return Below(BlobUrlPrefix, "/bundle/preview.png");
}

QUrl DesignInfoBase::DocumentUrl() const {
    return Below(BlobUrlPrefix, "/bundle/document.png");
}

} // namespace brivan::client
