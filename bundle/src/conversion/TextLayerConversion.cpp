// The text layers of the artboard conversion.
#include "conversion/ArtboardConverter.h"

#include "conversion/ConversionException.h"
#include "conversion/StyleConversion.h"

namespace brivan::bundle {

namespace {

using photoshop::GenericLayer;
using photoshop::LayerText;
using photoshop::Offset;
using photoshop::ParagraphStyleRange;
using photoshop::PercentUnit;
using photoshop::PointsUnit;
using photoshop::Size;
using photoshop::TextLayer;
using photoshop::TextShape;
using photoshop::TextStyle;
using photoshop::TextStyleRange;
using photoshop::TextTransformation;

const xd::TextStyles NoTextStyles;

TextTransformation Identity() {
    return TextTransformation{};
}

// The same geometry goes into every text layer, whatever the text's size or position: the bundle's
// readers take the layer's bounds, not these.
void FillFixedGeometry(LayerText &text) {
    text.Transform = Identity();
    text.TextClickPoint = {PercentUnit(72.5781), PercentUnit(8.00379)};
    text.BoundingBox = {PointsUnit(-4.84375), PointsUnit(-1.38037), PointsUnit(0), PointsUnit(0.541504)};
    text.Bounds = {PointsUnit(-6.11358), PointsUnit(-2.03662), PointsUnit(1.36497), PointsUnit(2.21)};
}

TextShape MakeTextShape(std::int32_t spacing) {
    TextShape shape;
    shape.Char = QStringLiteral("paint");
    shape.Orientation = QStringLiteral("horizontal");
    shape.Transform = Identity();
    shape.RowCount = 1;
    shape.ColumnCount = 1;
    shape.RowMajorOrder = true;
    shape.RowGutter = PointsUnit(0);
    shape.ColumnGutter = PointsUnit(0);
    shape.Spacing = PointsUnit(spacing);
    shape.FrameBaselineAlignment = QStringLiteral("alignByAscent");
    shape.FirstBaselineMinimum = PointsUnit(0);
    shape.Base = Offset{0, 0};
    return shape;
}

TextStyleRange MapStyleRange(const xd::StyleRange &range, const xd::TextStyles &own, const QString &nodeId) {
    if (range.Range.size() < 2) {
        throw ConversionException("A style range of the text " + NodeName(nodeId) +
                                  " holds fewer than two numbers");
    }
    // A range without text styles of its own reads as one with every value absent or zero.
    const xd::TextStyles &styles = range.TextStyles ? *range.TextStyles : NoTextStyles;
    TextStyleRange result;
    result.From = static_cast<std::uint32_t>(range.Range[0]);
    result.To = static_cast<std::uint32_t>(range.Range[1]);
    TextStyle &style = result.TextStyle;
    style.FontName = styles.FontFamily;
    style.FontPostScriptName = styles.PostscriptName;
    style.FontStyleName = styles.FontStyle;
    style.Size = PointsUnit(styles.FontSize);
    // A solid fill gives the colour whether or not it is enabled.
    if (const auto *solid = dynamic_cast<const xd::SolidFill *>(range.Fill.get())) {
        style.Color = common::Color{solid->Color.Red, solid->Color.Green, solid->Color.Blue};
        style.Fill.emplace();
        style.Fill->Color = *style.Color;
    }
    style.Leading = PointsUnit(styles.LineSpacing != 0 ? styles.LineSpacing : own.LineSpacing);
    style.Tracking = styles.CharSpacing != 0 ? styles.CharSpacing : own.CharSpacing;
    return result;
}

} // namespace

std::unique_ptr<TextLayer> ArtboardConverter::MapTextLayer(const xd::Shape &node,
                                                           const GenericLayer &parent) {
    // A shape marked as text that is not a text record (its sub-type written in other letter case)
    // converts as a text without characters or ranges.
    const auto *textNode = dynamic_cast<const xd::TextChild *>(&node);
    static const std::vector<xd::StyleRange> NoRanges;
    const std::vector<xd::StyleRange> &ranges = textNode ? textNode->StyleRanges : NoRanges;
    const QString text = textNode ? textNode->Text : QString();
    // Without a text style of its own the fallbacks are 0 (leading, tracking) and absent (alignment).
    const xd::TextStyles &own = node.Styles.TextStyles ? *node.Styles.TextStyles : NoTextStyles;

    auto layer = std::make_unique<TextLayer>();
    layer->Id = node.Id;
    layer->Name = node.Name;
    layer->Visible = node.Opacity > 0;
    layer->Bounds = ToBounds(node.Bounds);
    layer->LayerEffects = StyleConversion::MapLayerEffects(node.Styles);
    layer->Parent.emplace(parent);
    layer->Clipped = false;
    layer->GeneratorSettings = false;
    layer->Index = m_currentLayerIndex++;
    layer->MarkedForExport = node.MarkedForExport;
    layer->Size = Size{node.Bounds.Width, node.Bounds.Height};
    StyleConversion::ConvertLayerBlendOptions(node, &node.Styles, *layer);

    LayerText &layerText = layer->Text;
    layerText.TextKey = text;
    FillFixedGeometry(layerText);
    // A text without style ranges has no character styles and spacing 0.
    const std::int32_t spacing =
        !ranges.empty() && ranges.front().TextStyles ? ranges.front().TextStyles->CharSpacing : 0;
    layerText.TextShape.push_back(MakeTextShape(spacing));
    layerText.TextStyleRange.reserve(ranges.size());
    for (const auto &range : ranges) {
        layerText.TextStyleRange.push_back(MapStyleRange(range, own, node.Id));
    }
    ParagraphStyleRange paragraph;
    paragraph.From = 0;
    paragraph.To = static_cast<std::uint32_t>(text.size());
    paragraph.ParagraphStyle.Align = own.Align;
    layerText.ParagraphStyleRange.push_back(std::move(paragraph));
    return layer;
}

} // namespace brivan::bundle
