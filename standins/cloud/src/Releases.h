#pragma once

#include "HttpMessage.h"
#include "Options.h"
#include "Store.h"

namespace brivan::standin {

// GET /v0.1/public/sdk/apps/{secret}/distribution_groups/{group}/releases/latest, checked against
// its X-API-Token; the package it names is served from /packages/ beside its ".sig" signature.
Response HandleRelease(const ReleaseSettings &release, const QString &baseUrl, const Request &request);
Response HandlePackage(const ReleaseSettings &release, const Request &request);

// The design file store under /files/{design}/bundle/...: an uploaded design's files from its
// archive, a demo design's pictures drawn on the spot.
Response HandleFile(const Store &store, const QString &uploadsFolder, const Request &request);

} // namespace brivan::standin
