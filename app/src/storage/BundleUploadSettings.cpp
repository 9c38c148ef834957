#include "BundleUploadSettings.h"

#include <QCryptographicHash>

#include <algorithm>

namespace brivan::app {

namespace {

// Digests are compared exactly: one stored in upper-case digits is another document's.
auto WithDigest(const QString &digest) {
    return [&digest](const BundleUploadProject &entry) { return entry.DocumentId == digest; };
}

} // namespace

std::optional<QString> BundleUploadSettings::LookupProject(const QString &documentId) const {
    const QString digest = ComputeMD5(documentId);
    const auto found = std::find_if(Mapping.begin(), Mapping.end(), WithDigest(digest));
    if (found == Mapping.end() || found->ProjectId.isNull()) {
        return std::nullopt;
    }
    return found->ProjectId;
}

void BundleUploadSettings::SetProject(const QString &documentId, const QString &projectId) {
    SetProject(documentId, projectId, QDateTime::currentDateTimeUtc());
}

void BundleUploadSettings::SetProject(const QString &documentId, const QString &projectId,
                                      const QDateTime &now) {
    const QDateTime utcNow = now.toUTC();
    const QString digest = ComputeMD5(documentId);
    const auto found = std::find_if(Mapping.begin(), Mapping.end(), WithDigest(digest));
    if (found != Mapping.end()) {
        found->CreatedAt = utcNow;
        found->ProjectId = projectId;
        return;
    }
    // Calendar months: three months before the 31st of May is the last day of February.
    const QDateTime limit = utcNow.addMonths(-3);
    std::erase_if(Mapping, [&limit](const BundleUploadProject &entry) { return entry.CreatedAt < limit; });
    Mapping.push_back({utcNow, digest, projectId});
}

QString BundleUploadSettings::ComputeMD5(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace brivan::app
