#pragma once

#include "models/Layers.h"
#include "models/Projects.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace brivan::client {

enum class BundleStatus : std::int32_t { New = 0, Ready = 1, Processing = 2, Queue = 3, Error = 4 };

// The processing state of a design. A design reply comes in three shapes over one base; the
// operation decides which one a reply is read as.
struct DesignInfoPreview {
    virtual ~DesignInfoPreview() = default;

    QString StatusValue; // "status"

    // The member whose name equals StatusValue ignoring case; std::invalid_argument when the text
    // is absent or names no member.
    BundleStatus Status() const;
    // Sets StatusValue to the member's name in lower case.
    void SetStatus(BundleStatus status);
};

struct DesignInfoBase : DesignInfoPreview {
    QString NormalizedName;
    QString UserId; // "user"
    QString ArtboardName;
    QString ArtboardId;
    QString Baseline;
    QString Type;
    QString Name;
    QString ShareToken;
    QString FileHash;
    QString FileName;
    bool IsDeleted = false;
    std::int32_t Version = 0;
    QStringList ProjectUsers;
    QStringList Users;
    QDateTime UpdatedAt;
    QDateTime CreatedAt;
    QString Role;
    QString StoredOn;
    QString Source;
    QString Token;
    QUrl BlobUrlPrefix; // root address of the design's stored files
    QString Id;
    std::optional<Design::DesignData> Data;

    // BlobUrlPrefix followed by "/bundle/preview.png" (respectively "/bundle/document.png"), built
    // anew at each call; an empty address when the design has no prefix.
    QUrl PreviewUrl() const;
    QUrl DocumentUrl() const;
};

// A design of a project, naming the project by its identifier.
struct DesignInfo : DesignInfoBase {
    QString ProjectId; // "project"
};

// A freshly uploaded design, carrying the whole project record.
struct DesignInfoForNewStatus : DesignInfoBase {
    std::optional<ProjectInfo> Project; // "project"
};

} // namespace brivan::client
