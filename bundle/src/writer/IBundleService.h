#pragma once

#include "document/Nodes.h"
#include "protocol/Interactions.h"
#include "renditions/GetRenditionsLogic.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace brivan::bundle {

// Writes the bundle archive of one artboard: the connector's side of bundling, apart from the
// service client's spots and messages.
class IBundleService {
public:
    virtual ~IBundleService() = default;

    // The path of the written "bundle.zip": the artboard's five documents and the rendered files of
    // the plan (each entry's RenderedByXdFileName names the design application's file). A failure
    // leaves nothing of the bundle behind.
    virtual QCoro::Task<QString> CreateBundle(xd::Document document, QString artboardId,
                                              std::vector<xd::GetRenditionsLogic::Data> renditions,
                                              xd::Interactions interactions) = 0;

    // Removes an archive that CreateBundle wrote, with its folder; any other path is left alone.
    // Never throws: what cannot be removed stays until the next start.
    virtual void RemoveBundle(const QString &archivePath) = 0;
};

} // namespace brivan::bundle
