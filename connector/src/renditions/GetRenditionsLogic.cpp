#include "renditions/GetRenditionsLogic.h"

#include "document/DocumentReader.h"
#include "protocol/XdExceptions.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace brivan::xd::GetRenditionsLogic {

namespace {

using ProjectParameters::Scale;
using ProjectParameters::ScaleEnum;

constexpr double MinimumPngScale = 0.1;
constexpr std::int64_t OpaqueWhite = 0xFFFFFFFF;
// White with alpha 0: the background of asset PNGs.
constexpr std::int64_t TransparentWhite = 16777215;

// The trees come from another process; past the reader's own limit a walk stops rather than
// exhausting the stack.
void CheckDepth(const Child &node, int depth) {
    if (depth > DocumentReader::MaxNodeDepth) {
        throw XdApplicationException("The node '" + node.Id + "' lies more than " +
                                     QString::number(DocumentReader::MaxNodeDepth) + " levels deep");
    }
}

bool HasVisibleChild(const Container &container) {
    return std::any_of(container.Children.begin(), container.Children.end(),
                       [](const ChildPtr &child) { return child && child->Visible; });
}

void CollectMarked(const Child &node, int depth, std::vector<const Child *> &marked) {
    CheckDepth(node, depth);
    const auto *container = dynamic_cast<const Container *>(&node);
    if (node.MarkedForExport && (!container || HasVisibleChild(*container))) {
        marked.push_back(&node);
    }
    if (container) {
        for (const auto &child : container->Children) {
            if (child) {
                CollectMarked(*child, depth + 1, marked);
            }
        }
    }
}

void CollectBitmaps(const Child &node, int depth, std::vector<const Shape *> &shapes) {
    CheckDepth(node, depth);
    if (const auto *shape = dynamic_cast<const Shape *>(&node);
        shape && dynamic_cast<const Image *>(shape->Styles.Fill.get())) {
        shapes.push_back(shape);
    }
    const auto *container = dynamic_cast<const Container *>(&node);
    if (container && (node.Type == ChildType::Container || node.Type == ChildType::Artboard)) {
        for (const auto &child : container->Children) {
            if (child) {
                CollectBitmaps(*child, depth + 1, shapes);
            }
        }
    }
}

// Cut at a character boundary, so a long name never ends in half a character.
QString CutToUtf8Bytes(const QString &text, int maxBytes) {
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const int width = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + width > maxBytes) {
            break;
        }
        bytes += width;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

// The asset names of one plan: a repeated name gets the first free counter after it (icon, icon1,
// icon2...). A name is free when no asset has it and none of its files would share a folder and file
// name with a file already planned: a web asset "icon-2x" would otherwise be rendered into the file
// of icon's 2x density, and one image would replace the other in the bundle. A name once refused is
// never free again, so the last counter tried per name is kept and a thousand layers of one name cost
// no more than a thousand names.
class AssetNames {
public:
    // The entries of the asset under its free name; entriesOf gives them for a name to try.
    template <typename EntriesOf> std::vector<Data> Take(const QString &name, const EntriesOf &entriesOf) {
        QString tried = name;
        std::vector<Data> entries;
        int *counter = nullptr;
        while (!Fits(tried, entriesOf, entries)) {
            if (!counter) {
                counter = &m_lastCounter[name];
            }
            tried = name + QString::number(++*counter);
        }
        m_taken.insert(tried);
        for (const auto &entry : entries) {
            m_files.insert(PathOf(entry));
        }
        return entries;
    }

private:
    // Folder and file name, kept apart so that no text is made per file.
    using FilePath = std::pair<QString, QString>;
    static FilePath PathOf(const Data &entry) { return {entry.RequiredSubfolder, entry.RequiredFileName}; }

    // A name that some asset has is refused before its files are made.
    template <typename EntriesOf>
    bool Fits(const QString &name, const EntriesOf &entriesOf, std::vector<Data> &entries) const {
        if (m_taken.contains(name)) {
            return false;
        }
        entries = entriesOf(name);
        return std::none_of(entries.begin(), entries.end(),
                            [&](const Data &entry) { return m_files.contains(PathOf(entry)); });
    }

    QSet<QString> m_taken;
    QSet<FilePath> m_files;
    QHash<QString, int> m_lastCounter;
};

QString AssetName(const Child &node) {
    const QString safe = GetSafeFilename(node.Name).trimmed();
    return safe.isEmpty() ? QString("") : CutToUtf8Bytes(safe.toLower(), MaxAssetNameBytes);
}

std::shared_ptr<PngRendition> MakePng(const QString &nodeId, double scale, std::int64_t background) {
    auto png = std::make_shared<PngRendition>();
    png->NodeId = nodeId;
    png->Scale = scale;
    png->Background = Color(background);
    return png;
}

Data Preview(const QString &nodeId, const QString &fileName, double scale) {
    Data entry;
    entry.RequiredFileName = fileName;
    entry.Rendition = MakePng(nodeId, scale, OpaqueWhite);
    return entry;
}

// The files of one asset under one name, in plan order.
struct AssetFiles {
    const Child &node;
    const Platform &platform;
    const QString &name;
    double baselineFactor;
    std::vector<Data> entries;

    void Add(RenditionPtr rendition, QString fileName, QString subfolder, QString nameFormat) {
        rendition->NodeId = node.Id;
        Data entry;
        entry.Asset = true;
        entry.RequiredFileName = std::move(fileName);
        entry.RequiredSubfolder = std::move(subfolder);
        entry.Rendition = std::move(rendition);
        entry.NameFormat = std::move(nameFormat);
        entry.Platform = platform.Code();
        entry.AssetName = name;
        entries.push_back(std::move(entry));
    }

    RenditionPtr Png(const Scale &scale) const {
        return MakePng(node.Id, scale.Value / baselineFactor, TransparentWhite);
    }

    static RenditionPtr Svg() {
        auto svg = std::make_shared<SvgRendition>();
        svg->EmbedImages = true;
        svg->Minify = true;
        return svg;
    }

    void AddIos(bool vector) {
        if (vector) {
            Add(std::make_shared<PdfRendition>(), name + ".pdf", "ios", "%@");
        }
        for (const auto &scale : platform.Scales()) {
            const bool base = scale.ScaleType == ScaleEnum::ios1x;
            Add(Png(scale), base ? name + ".png" : name + scale.Code + ".png", "ios",
                base ? QString("%@") : "%@" + scale.Code);
        }
    }

    void AddAndroid(bool vector) {
        if (vector) {
            Add(Svg(), name + ".svg", "android/drawable", "%@");
        }
        for (const auto &scale : platform.Scales()) {
            Add(Png(scale), name + ".png", "android/drawable-" + scale.Code, "%@");
        }
    }

    void AddWeb(bool vector) {
        if (vector) {
            Add(Svg(), name + ".svg", "web", "%@");
        }
        for (const auto &scale : platform.Scales()) {
            const bool base = scale.ScaleType == ScaleEnum::web1x;
            // The leading blank of the 2x and 3x formats is what stored bundles carry.
            Add(Png(scale), base ? name + ".png" : name + "-" + scale.Code + ".png", "web",
                base ? QString("%@") : " %@-" + scale.Code);
        }
    }
};

} // namespace

std::vector<Data> PrepareGetRenditionsRequest(ScaleEnum baseline, const Artboard &artboard) {
    const Platform *platform = nullptr;
    double baselineFactor = 1;
    for (const auto &candidate : ProjectParameters::Platforms()) {
        for (const auto &scale : candidate.Scales()) {
            if (!platform && scale.ScaleType == baseline) {
                platform = &candidate;
                baselineFactor = scale.Value;
            }
        }
    }
    if (!platform) {
        throw XdApplicationException("Unknown baseline scale " + QString::number(static_cast<int>(baseline)));
    }

    std::vector<Data> plan;
    const double shortSide = std::min(artboard.Bounds.Width, artboard.Bounds.Height);
    const double longSide = std::max(artboard.Bounds.Width, artboard.Bounds.Height);
    double k = 300 / shortSide;
    if (longSide * k > 500) {
        k = 500 / longSide;
    }
    const double documentScale = longSide > 10000 ? 10000 / longSide : 1;
    plan.push_back(Preview(artboard.Id, "preview.png", std::min(1.0, k)));
    plan.push_back(Preview(artboard.Id, "document.png", documentScale));
    if (baselineFactor > 1) {
        plan.push_back(Preview(artboard.Id, "document@2x.png", 2 * documentScale));
    }

    AssetNames names;
    for (const Child *node : AllMarkedForBatchExport(artboard)) {
        const bool vector = GetChildrenWithBitmaps(*node).empty();
        const auto entriesOf = [&](const QString &name) {
            AssetFiles files{*node, *platform, name, baselineFactor, {}};
            switch (platform->PlatformType()) {
            case ProjectParameters::PlatformEnum::Ios:
                files.AddIos(vector);
                break;
            case ProjectParameters::PlatformEnum::Android:
                files.AddAndroid(vector);
                break;
            case ProjectParameters::PlatformEnum::Web:
                files.AddWeb(vector);
                break;
            }
            return std::move(files.entries);
        };
        for (auto &entry : names.Take(AssetName(*node), entriesOf)) {
            plan.push_back(std::move(entry));
        }
    }

    for (auto &entry : plan) {
        if (auto *png = dynamic_cast<PngRendition *>(entry.Rendition.get())) {
            png->Scale = std::max(MinimumPngScale, png->Scale);
        }
    }
    return plan;
}

void ProcessGenerationResult(std::vector<Data> &plan, const GenerateResponse &reply) {
    // A missing or empty path would only surface later as a missing file in the bundle; positions
    // pair paths with entries, so any gap makes the whole reply unusable.
    const auto planned = static_cast<qsizetype>(plan.size());
    qsizetype returned = 0;
    for (qsizetype i = 0; i < std::min(planned, reply.RawRenditions.size()); ++i) {
        returned += reply.RawRenditions[i].isEmpty() ? 0 : 1;
    }
    if (returned < planned) {
        throw XdApplicationException(QString("%1 of %2 renditions returned").arg(returned).arg(planned));
    }
    for (qsizetype i = 0; i < planned; ++i) {
        plan[static_cast<std::size_t>(i)].RenderedByXdFileName = reply.RawRenditions[i];
    }
}

std::vector<const Child *> AllMarkedForBatchExport(const Child &node) {
    std::vector<const Child *> marked;
    CollectMarked(node, 1, marked);
    return marked;
}

std::vector<const Shape *> GetChildrenWithBitmaps(const Child &node) {
    std::vector<const Shape *> shapes;
    CollectBitmaps(node, 1, shapes);
    return shapes;
}

QString GetSafeFilename(const QString &name) {
    // The set is the same on every host, so a bundle made here names its files as one made on
    // Windows does: the listed characters, then the ones Windows refuses besides them (double quote,
    // asterisk, control characters).
    static const QString Unsafe = QStringLiteral("#$%&@`/:;<=>?[\\]^{|}~\u201C\u2018+,\"*");
    QString safe = name;
    for (QChar &c : safe) {
        if (c.unicode() < 0x20 || Unsafe.contains(c)) {
            c = u'_';
        }
    }
    return safe;
}

} // namespace brivan::xd::GetRenditionsLogic
