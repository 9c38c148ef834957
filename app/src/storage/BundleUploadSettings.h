#pragma once

#include "storage/BundleUploadProject.h"

#include <optional>
#include <vector>

namespace brivan::app {

// The upload history in memory: which project each design document was last uploaded to. Documents
// are known by the digest of their identifier only; entries older than three calendar months are
// dropped when a new document is added.
class BundleUploadSettings {
public:
    // The project the document was last uploaded to, or nothing.
    std::optional<QString> LookupProject(const QString &documentId) const;

    // Records the document's project at the current UTC time (or at now). A known document's entry
    // is updated in place and nothing is dropped; a new one is appended after the entries that are
    // at most three calendar months old.
    void SetProject(const QString &documentId, const QString &projectId);
    void SetProject(const QString &documentId, const QString &projectId, const QDateTime &now);

    // The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static QString ComputeMD5(const QString &text);

    std::vector<BundleUploadProject> Mapping;
};

} // namespace brivan::app
