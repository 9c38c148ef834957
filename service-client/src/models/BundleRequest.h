#pragma once

#include <QString>

namespace brivan::client {

// The description sent with one bundle archive.
struct BundleRequest {
    QString Name;
    QString Type;      // platform code
    QString Baseline;  // baseline scale code
    QString ProjectId; // "project"
    QString ArtboardId;
    QString ArtboardName;
    QString Source; // "xd" for uploads from the design application
    QString BatchId;
};

} // namespace brivan::client
