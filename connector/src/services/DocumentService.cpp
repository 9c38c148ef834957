/*
 * Answers questions about open documents and runs the export as coroutines over a connector that
 * each call creates for itself. An export runs in two passes: the first turns every artboard into
 * an archive on disk, the second uploads the archives in the same order. The list of archives
 * links the passes and owns the files, so leaving the export by any path cleans up what is still
 * there. One status record counts steps across both passes.
 */
#include "DocumentService.h"

#include "core/OperationCanceledException.h"
#include "platforms/ProjectParameters.h"
#include "protocol/XdExceptions.h"
#include "renditions/GetRenditionsLogic.h"

#include <stdexcept>

namespace brivan::xd {

namespace {

using GetRenditionsLogic::Data;

// One archive written for one artboard.
struct ArtboardBundle {
    ArtboardRef Artboard;
    QString FilePath;
};

// The archives of one export: each goes once it is uploaded, and whatever is left goes when the
// export ends, also when it failed or was stopped.
class BuiltArchives {
public:
    explicit BuiltArchives(std::shared_ptr<bundle::IBundleService> service) : m_service(std::move(service)) {}
    // Removed entries have an empty path and are skipped here, so no file is removed twice.
    ~BuiltArchives() {
        for (const ArtboardBundle &bundle : m_bundles) {
            if (!bundle.FilePath.isEmpty()) {
                m_service->RemoveBundle(bundle.FilePath);
            }
        }
    }
    // A copy would hold the same paths, and both destructors would then remove the same files.
    BuiltArchives(const BuiltArchives &) = delete;
    BuiltArchives &operator=(const BuiltArchives &) = delete;

    void Add(ArtboardBundle bundle) { m_bundles.push_back(std::move(bundle)); }
    std::size_t Count() const { return m_bundles.size(); }
    const ArtboardBundle &operator[](std::size_t i) const { return m_bundles[i]; }
    // Clears the path but keeps the entry, so Count and the other indices hold while the upload
    // loop removes archives one by one.
    void Remove(std::size_t i) {
        m_service->RemoveBundle(m_bundles[i].FilePath);
        m_bundles[i].FilePath.clear();
    }

private:
    std::shared_ptr<bundle::IBundleService> m_service;
    std::vector<ArtboardBundle> m_bundles;
};

void ThrowIfCancelled(const std::stop_token &cancellation) {
    if (cancellation.stop_requested()) {
        throw OperationCanceledException();
    }
}

// "a, b or c"
QString Alternatives(const QStringList &codes) {
    // With ios, android and web, the first two are joined to "ios, android" and " or web" follows.
    // Fewer than two codes take the first branch, which also keeps last() away from an empty list.
    return codes.size() < 2
               ? codes.join(QString())
               : codes.mid(0, codes.size() - 1).join(QStringLiteral(", ")) + " or " + codes.last();
}

// The project's platform and its baseline scale; a project naming others cannot be exported.
const ProjectParameters::Scale &BaselineOf(const client::ProjectInfo &project) {
    const Platform *platform = ProjectParameters::GetPlatformByCode(project.Type);
    if (!platform) {
        QStringList codes;
        for (const Platform &known : ProjectParameters::Platforms()) {
            codes.append(known.Code());
        }
        throw XdApplicationException("The project's platform \"" + project.Type +
                                     "\" is unknown: it must be " + Alternatives(codes) + ".");
    }
    // Looked up among this platform's scales only, so a baseline code that belongs to another
    // platform is refused too.
    const ProjectParameters::Scale *scale = platform->GetScaleByCode(project.Baseline);
    if (!scale) {
        QStringList codes;
        for (const auto &known : platform->Scales()) {
            codes.append(known.Code);
        }
        throw XdApplicationException("The project's baseline \"" + project.Baseline + "\" is unknown for " +
                                     platform->DisplayName() + ": it must be " + Alternatives(codes) + ".");
    }
    return *scale;
}

const Artboard &FindArtboard(const Document &document, const QString &id) {
    // Null entries are passed over. The result refers into the document, which must outlive it.
    for (const auto &artboard : document.Artboards) {
        if (artboard && artboard->Id == id) {
            return *artboard;
        }
    }
    throw std::runtime_error("The document has no artboard \"" + id.toStdString() + "\".");
}

} // namespace

DocumentService::DocumentService(std::shared_ptr<IConnectorFactory> connectorFactory,
                                 std::shared_ptr<bundle::IBundleService> bundleService,
                                 std::shared_ptr<client::IApiConnector> apiConnector)
    : m_connectorFactory(std::move(connectorFactory)), m_bundleService(std::move(bundleService)),
      m_apiConnector(std::move(apiConnector)) {
    if (!m_connectorFactory || !m_bundleService || !m_apiConnector) {
        throw std::invalid_argument("The document service needs a connector factory, a bundle service and "
                                    "the web API");
    }
}

QCoro::Task<QStringList> DocumentService::GetDocuments() {
    // The copy lives in the coroutine's frame, so the factory stays alive across the awaits even
    // if the service is destroyed meanwhile.
    const auto factory = m_connectorFactory;
    const std::shared_ptr<IConnector> connector = co_await factory->Create();
    const ListDocumentsResponse listed = co_await connector->ListDocuments();
    co_return listed.Documents;
}

QCoro::Task<std::optional<QString>> DocumentService::GetCurrentDocument() {
    const auto factory = m_connectorFactory;
    const std::shared_ptr<IConnector> connector = co_await factory->Create();
    const ListDocumentsResponse listed = co_await connector->ListDocuments();
    if (!listed.ActiveDocument.isEmpty()) {
        co_return listed.ActiveDocument;
    }
    if (!listed.Documents.isEmpty()) {
        co_return listed.Documents.first();
    }
    co_return std::nullopt;
}

QCoro::Task<std::vector<ArtboardRef>> DocumentService::GetArtboards(QString document) {
    const auto factory = m_connectorFactory;
    const std::shared_ptr<IConnector> connector = co_await factory->Create();
    const GetDocumentResponse reply = co_await connector->GetDocument(document);
    std::vector<ArtboardRef> artboards;
    for (const auto &artboard : reply.Document.Artboards) {
        if (artboard) {
            // A missing selection flag counts as not selected.
            artboards.push_back({artboard->Id, artboard->Name, artboard->Selected.value_or(false)});
        }
    }
    co_return artboards;
}

QCoro::Task<std::vector<std::shared_ptr<client::DesignInfoBase>>>
DocumentService::BuildAndUpload(client::ProjectInfo project, QString document,
                                std::vector<ArtboardRef> artboards, ProgressReporter progress,
                                std::stop_token cancellation) {
    // Held here: the call may outlive the service that started it.
    const auto factory = m_connectorFactory;
    const auto bundleService = m_bundleService;
    const auto api = m_apiConnector;
    // Calling an empty std::function throws, so a reporter that does nothing stands in and the
    // reports below need no check.
    if (!progress) {
        progress = [](const ProgressStatus &) {};
    }
    ThrowIfCancelled(cancellation);
    const ProjectParameters::ScaleEnum baseline = BaselineOf(project).ScaleType;

    const std::shared_ptr<IConnector> connector = co_await factory->Create();
    const auto count = static_cast<std::int32_t>(artboards.size());
    // One step per artboard for preparing, one for uploading, and one for completion. With 3
    // artboards Max is 7: preparing reports 1 to 3, uploading 4 to 6, and the end 7.
    ProgressStatus status{0, 2 * count + 1, QStringLiteral("Requesting Adobe XD")};
    progress(status);
    const GetDocumentResponse documentReply = co_await connector->GetDocument(document);
    const GetInteractionsResponse interactionsReply = co_await connector->GetInteractions(document);

    // Declared before the first archive is written, so an exception or a stop in either loop
    // destroys it and removes the files left over.
    BuiltArchives archives(bundleService);
    for (const ArtboardRef &reference : artboards) {
        ThrowIfCancelled(cancellation);
        // Refers into documentReply, which stays in the coroutine's frame for the whole export. An
        // identifier from an older listing that the document no longer holds throws here.
        const Artboard &artboard = FindArtboard(documentReply.Document, reference.Id);
        status.Current += 1;
        status.Message = QStringLiteral("Preparing %1 of %2").arg(archives.Count() + 1).arg(count);
        progress(status);
        std::vector<Data> plan = GetRenditionsLogic::PrepareGetRenditionsRequest(baseline, artboard);
        std::vector<RenditionPtr> renditions;
        renditions.reserve(plan.size());
        for (const Data &entry : plan) {
            // Copied rather than moved out of the plan: the list is given away to Generate, while
            // the plan must still receive the rendered paths.
            renditions.push_back(entry.Rendition);
        }
        const GenerateResponse generated = co_await connector->Generate(document, std::move(renditions));
        // Must come before the bundle is created, since the plan carries the rendered paths to the
        // writer. An incomplete reply throws here, so no archive is started for that artboard.
        GetRenditionsLogic::ProcessGenerationResult(plan, generated);
        const QString archive = co_await bundleService->CreateBundle(
            documentReply.Document, reference.Id, std::move(plan), interactionsReply.Interactions);
        archives.Add({reference, archive});
    }

    std::vector<std::shared_ptr<client::DesignInfoBase>> designs;
    for (std::size_t i = 0; i < archives.Count(); ++i) {
        ThrowIfCancelled(cancellation);
        // The reference stays valid because nothing is added during this loop. Its FilePath is
        // empty once Remove has run, so the upload has to read it first.
        const ArtboardBundle &bundle = archives[i];
        status.Current += 1;
        status.Message = QStringLiteral("Uploading %1 of %2").arg(i + 1).arg(archives.Count());
        progress(status);
        client::BundleRequest request;
        request.Name = bundle.Artboard.Name;
        request.Type = project.Type;
        request.Baseline = project.Baseline;
        request.ProjectId = project.Id;
        request.ArtboardId = bundle.Artboard.Id;
        request.ArtboardName = bundle.Artboard.Name;
        request.Source = QStringLiteral("xd");
        std::shared_ptr<client::DesignInfoBase> design =
            co_await api->UploadBundle(std::move(request), bundle.FilePath);
        // Reached only when the upload succeeded; after a failure the path is still set and the
        // destructor removes the file.
        archives.Remove(i);
        designs.push_back(std::move(design));
    }

    // Takes the last step, from 2 * count to 2 * count + 1. No stop is checked after the final
    // upload, so one requested during it still ends in a completed export.
    status.Current = status.Max;
    status.Message = QStringLiteral("Upload completed");
    progress(status);
    co_return designs;
}

} // namespace brivan::xd
