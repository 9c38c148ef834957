#pragma once

#include "document/Nodes.h"
#include "platforms/ProjectParameters.h"
#include "protocol/Rendition.h"
#include "protocol/Responses.h"

#include <QString>

#include <vector>

namespace brivan::xd {

// Which files the design application renders for an artboard: its previews, and for every layer
// marked for export one file per density of the project's platform, plus a vector file when no
// image fills it.
namespace GetRenditionsLogic {

// One file of the plan, in the order of the rendering request.
struct Data {
    bool Asset = false;           // false for the artboard's previews
    QString RequiredFileName;     // the file's name inside the bundle
    QString RequiredSubfolder;    // below the bundle's "work/" folder, "/" separated; null for previews
    QString RenderedByXdFileName; // where the design application wrote it, once rendered
    RenditionPtr Rendition;       // what the design application is asked for
    QString NameFormat;           // how the file name derives from the asset name ("%@" stands for it)
    QString Platform;             // "ios", "android" or "web"; null for previews
    QString AssetName;            // the layer's cleaned, unique name; null for previews
};

// Longest asset name in UTF-8 bytes before a counter and suffix are added: the file names stay
// within what Linux file systems allow (255 bytes).
inline constexpr int MaxAssetNameBytes = 200;

std::vector<Data> PrepareGetRenditionsRequest(ProjectParameters::ScaleEnum baseline,
                                              const Artboard &artboard);

// Writes the rendered paths into the plan. Throws XdApplicationException "N of M renditions
// returned" unless every planned rendition came back with a path, and then leaves the plan as it was.
void ProcessGenerationResult(std::vector<Data> &plan, const GenerateResponse &reply);

// The nodes to export as assets, depth first, a node before its descendants.
std::vector<const Child *> AllMarkedForBatchExport(const Child &node);

// The image-filled shapes of a subtree, depth first.
std::vector<const Shape *> GetChildrenWithBitmaps(const Child &node);

// The name with every character that some file system refuses replaced by "_".
QString GetSafeFilename(const QString &name);

} // namespace GetRenditionsLogic

} // namespace brivan::xd
