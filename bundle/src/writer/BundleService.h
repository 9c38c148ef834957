#pragma once

#include "IBundleService.h"

#include "appdata/ApplicationData.h"
#include "appdata/PrivateFolder.h"
#include "bridge/IFileOperations.h"
#include "core/Logging.h"

#include <QStringList>

#include <memory>

namespace brivan::bundle {

// Writes one artboard's bundle under the application's private temporary folder: a root folder
// brivan/xd/<new GUID> holding the work folder (the five documents, then the rendered files the
// companion brings in, in their platform subfolders) and, when done, only "bundle.zip". The
// companion copies the design application's files into the root's "renditions" folder first: the
// application cannot read them where they were made. Every path of the plan is checked to stay
// inside the work folder before anything is made, and a failure removes the whole root. The first
// bundle of a run removes the roots an earlier run left.
class BundleService : public IBundleService {
public:
    BundleService(std::shared_ptr<xd::IFileOperations> fileOperations, Logger logger,
                  platform::ApplicationData applicationData);

    QCoro::Task<QString> CreateBundle(xd::Document document, QString artboardId,
                                      std::vector<xd::GetRenditionsLogic::Data> renditions,
                                      xd::Interactions interactions) override;
    void RemoveBundle(const QString &archivePath) override;

private:
    // <temporary folder>/brivan/xd, checked to be private at each call.
    platform::FolderHandle BundlesFolder() const;
    QCoro::Task<QString> CompressToZip(std::shared_ptr<const platform::FolderHandle> work,
                                       const platform::FolderHandle &root,
                                       std::vector<xd::GetRenditionsLogic::Data> renditions);
    // Has the companion copy the rendered files into the folder; gives where each copy lies.
    QCoro::Task<QStringList> CopyRenditions(QStringList rendered, QString folder);
    QCoro::Task<> MoveRendition(QString source, QString target);

    std::shared_ptr<xd::IFileOperations> m_fileOperations;
    Logger m_logger;
    platform::ApplicationData m_applicationData;
};

} // namespace brivan::bundle
