/*
 * Turns a node of a JSON document into a PNG, SVG or PDF file. RenditionOrder::FromJson checks one
 * requested rendition and throws BadRendition for a malformed one. Renderer::Render then takes the
 * root's bounds as the canvas, flattens the visible rectangles into a list of patches relative to
 * that root, and hands the list to the code for the chosen format. The order of the list is the
 * paint order, so later patches cover earlier ones. Output that cannot be written surfaces as
 * RenderFailed, and no state is kept between calls.
 */
#include "Renderer.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <vector>

namespace brivan::standin {

namespace {

// Far beyond any artboard a peer asks for, yet small enough not to exhaust memory.
constexpr double MaxPixels = 200e6;
// Limits one side, while MaxPixels limits the product: an image 32767 wide may be at most 6103
// high.
constexpr double MaxSide = 32767;

struct Box {
    double X = 0;
    double Y = 0;
    double W = 0;
    double H = 0;
};

// Area is relative to the rendered root and not yet scaled.
struct Patch {
    Box Area;
    QColor Colour;
};

// Lenient readers: a member of another kind counts as absent, so odd documents still render.
bool FlagOr(const Json &object, const char *name, bool absent) {
    const auto found = object.find(name);
    return found != object.end() && found->is_boolean() ? found->get<bool>() : absent;
}

// A missing text and an empty one look alike, which is enough for callers that compare with a
// fixed word.
std::string TextOf(const Json &object, const char *name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool Visible(const Json &node) {
    return FlagOr(node, "visible", true);
}

// Missing bounds or members count as 0 instead of failing: {"x": 5, "w": 10} gives X 5, Y 0, W 10,
// H 0.
Box BoundsOf(const Json &node) {
    const auto bounds = node.find("bounds");
    if (bounds == node.end() || !bounds->is_object()) {
        return {};
    }
    const auto number = [&](const char *name) {
        const auto found = bounds->find(name);
        return found != bounds->end() && found->is_number() ? found->get<double>() : 0.0;
    };
    return {number("x"), number("y"), number("w"), number("h")};
}

// A colour is a packed ARGB integer or an object holding it in "value".
std::optional<QColor> ColourOf(const Json &colour) {
    const Json &packed = colour.is_object() && colour.contains("value") ? colour["value"] : colour;
    // An object without "value" is still an object here and so yields no colour.
    if (!packed.is_number_integer()) {
        return std::nullopt;
    }
    // The mask keeps the low 32 bits, so a colour stored as a negative number works too: -16777216
    // becomes 0xFF000000, opaque black.
    return QColor::fromRgba(static_cast<QRgb>(packed.get<std::int64_t>() & 0xFFFFFFFF));
}

// Without a result the node paints nothing itself, but CollectPatches still walks its children.
std::optional<QColor> SolidFillOf(const Json &node) {
    if (TextOf(node, "type") != "shape" || TextOf(node, "subType") != "rect") {
        return std::nullopt;
    }
    const auto styles = node.find("styles");
    if (styles == node.end() || !styles->is_object() || !styles->contains("fill")) {
        return std::nullopt;
    }
    // Indexing a const Json needs the key to exist, which the contains check above ensures.
    const Json &fill = (*styles)["fill"];
    if (!fill.is_object() || TextOf(fill, "type") != "solid" || !FlagOr(fill, "enabled", true) ||
        !fill.contains("color")) {
        return std::nullopt;
    }
    return ColourOf(fill["color"]);
}

// Depth first, parent before children, so a child is painted over its parent. Bounds at every
// depth share one coordinate space, so the same origin is subtracted throughout and parent offsets
// are not added up: with the root at x 475, a rectangle at x 500 lands at 25. The visibility of
// the first node is not looked at here; Render decides that through `hidden`.
void CollectPatches(const Json &node, const Box &origin, std::vector<Patch> &patches) {
    if (const auto colour = SolidFillOf(node)) {
        const Box box = BoundsOf(node);
        patches.push_back({{box.X - origin.X, box.Y - origin.Y, box.W, box.H}, *colour});
    }
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array()) {
        return;
    }
    for (const Json &child : *children) {
        // A hidden child drops its whole subtree, even descendants marked visible.
        if (child.is_object() && Visible(child)) {
            CollectPatches(child, origin, patches);
        }
    }
}

void Paint(QPainter &painter, const std::vector<Patch> &patches, double scale) {
    for (const Patch &patch : patches) {
        painter.fillRect(
            QRectF(patch.Area.X * scale, patch.Area.Y * scale, patch.Area.W * scale, patch.Area.H * scale),
            patch.Colour);
    }
}

// Ten significant digits hide binary rounding noise and add no trailing zeros: 0.1 + 0.2 prints as
// 0.3, and 375 as 375.
QString Number(double value) {
    return QString::number(value, 'g', 10);
}

// Sizes stay in document units; the order's scale and background play no part. The two-argument
// arg() fills each place marker wherever it occurs, so the width and height also reach the
// viewBox.
QByteArray SvgText(const Box &size, const std::vector<Patch> &patches, bool minify) {
    const QString separator = minify ? QString() : QStringLiteral("\n  ");
    QString text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                  "viewBox=\"0 0 %1 %2\">")
                       .arg(Number(size.W), Number(size.H));
    for (const Patch &patch : patches) {
        // HexRgb leaves out the alpha, so it travels separately as the opacity: 0x80FF0000 becomes
        // #ff0000 with an opacity of about 0.502.
        text += separator + QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" "
                                           "fill-opacity=\"%6\"/>")
                                .arg(Number(patch.Area.X), Number(patch.Area.Y), Number(patch.Area.W),
                                     Number(patch.Area.H), patch.Colour.name(QColor::HexRgb),
                                     Number(patch.Colour.alphaF()));
    }
    text += (minify ? QString() : QStringLiteral("\n")) + QStringLiteral("</svg>");
    if (!minify) {
        text += u'\n';
    }
    return text.toUtf8();
}

// QSaveFile writes to a temporary file and renames it in commit(), so a failed write leaves no
// half-written file under the final name.
void WriteBytes(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw RenderFailed("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    }
}

void RenderPng(const Box &size, const std::vector<Patch> &patches, const RenditionOrder &order,
               const QString &path) {
    // Even a line of no height gives a one-pixel image rather than none.
    const double width = std::max(1.0, std::ceil(size.W * order.Scale));
    // Rounding up keeps a partly covered last row: a height of 667 at scale 0.25 is 166.75, so 167
    // pixels.
    const double height = std::max(1.0, std::ceil(size.H * order.Scale));
    // Checked while the sizes are still doubles, because a huge scale can give a value that does
    // not fit the int casts below.
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels) {
        throw BadRendition("a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is too large");
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull()) {
        throw RenderFailed("no memory for the image");
    }
    // A new QImage holds uninitialised pixels, so the fill is needed even for a transparent
    // background.
    image.fill(QColor::fromRgba(order.Background));
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        Paint(painter, patches, order.Scale);
    }
    if (!image.save(path, "PNG")) {
        throw RenderFailed("cannot write " + path.toStdString());
    }
}

void RenderPdf(const Box &size, const std::vector<Patch> &patches, const QString &path) {
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so patches painted at scale 1 match the
    // page size given in points.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QSizeF(std::max(1.0, size.W), std::max(1.0, size.H)), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw RenderFailed("cannot write " + path.toStdString());
    }
    Paint(painter, patches, 1);
    painter.end();
    if (!QFile::exists(path)) {
        throw RenderFailed("cannot write " + path.toStdString());
    }
}

} // namespace

RenditionOrder RenditionOrder::FromJson(const Json &entry) {
    if (!entry.is_object()) {
        throw BadRendition("a rendition is not an object");
    }
    RenditionOrder order;
    const auto node = entry.find("node");
    const auto type = entry.find("type");
    if (node == entry.end() || !node->is_string() || type == entry.end() || !type->is_string()) {
        throw BadRendition("a rendition needs the texts \"node\" and \"type\"");
    }
    order.NodeId = node->get<std::string>();
    const std::string kind = type->get<std::string>();
    if (kind == "png") {
        order.Kind = RenditionKind::Png;
        const auto scale = entry.find("scale");
        const auto background = entry.find("background");
        if (scale == entry.end() || !scale->is_number() || background == entry.end() ||
            !background->is_number_integer()) {
            throw BadRendition("a PNG rendition needs a number \"scale\" and an integer \"background\"");
        }
        order.Scale = scale->get<double>();
        const auto packed = background->get<std::int64_t>();
        // The range check makes the cast below lossless. An unsigned number too large for a signed
        // 64-bit integer turns negative in get() and is refused as well.
        if (!(std::isfinite(order.Scale) && order.Scale > 0) || packed < 0 || packed > 0xFFFFFFFFll) {
            throw BadRendition("a PNG rendition needs a positive scale and a 32-bit background");
        }
        order.Background = static_cast<std::uint32_t>(packed);
    } else if (kind == "svg") {
        order.Kind = RenditionKind::Svg;
        const auto minify = entry.find("minify");
        const auto embed = entry.find("embedImages");
        if (minify == entry.end() || !minify->is_boolean() || embed == entry.end() || !embed->is_boolean()) {
            throw BadRendition("an SVG rendition needs the booleans \"minify\" and \"embedImages\"");
        }
        // "embedImages" must be present and a boolean, but its value is not kept, as no images are
        // drawn.
        order.Minify = minify->get<bool>();
    } else if (kind == "pdf") {
        order.Kind = RenditionKind::Pdf;
    } else {
        throw BadRendition("unknown rendition type \"" + kind + "\"");
    }
    return order;
}

// The size comes from the root even when it is hidden, so the file keeps its dimensions and merely
// lacks the rectangles.
void Renderer::Render(const Json &node, const RenditionOrder &order, bool hidden, const QString &path) {
    const Box size = BoundsOf(node);
    std::vector<Patch> patches;
    if (!hidden) {
        CollectPatches(node, size, patches);
    }
    switch (order.Kind) {
    case RenditionKind::Png:
        RenderPng(size, patches, order, path);
        break;
    case RenditionKind::Svg:
        WriteBytes(path, SvgText(size, patches, order.Minify));
        break;
    case RenditionKind::Pdf:
        RenderPdf(size, patches, path);
        break;
    }
}

const char *Renderer::Extension(RenditionKind kind) {
    switch (kind) {
    case RenditionKind::Png:
        return "png";
    case RenditionKind::Svg:
        return "svg";
    case RenditionKind::Pdf:
        return "pdf";
    }
    // Reached only by a value outside the enumeration.
    return "bin";
}

} // namespace brivan::standin
