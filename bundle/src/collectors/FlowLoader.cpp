/*
 * Turns the triggers of one artboard into flow items. Map takes the document's first layer as the
 * artboard, skips triggers of other artboards and those without interactions, and hands the rest
 * to MapTrigger in their given order. The layer index holds pointers into the document and serves
 * only during the call.
 */
#include "collectors/FlowLoader.h"

#include "collectors/LayerWalk.h"

#include <QHash>

namespace brivan::bundle {

namespace {

using photoshop::GenericLayer;

// The layers by identifier ignoring case; the first of the walk wins, as a search would find it.
QHash<QString, const GenericLayer *> LayersByLowerId(const GenericLayer &artboard) {
    QHash<QString, const GenericLayer *> layers;
    WalkLayers(artboard, [&](const GenericLayer &layer) {
        const QString id = layer.Id.toLower();
        // Inserting an existing key into a QHash replaces its value, so without this check the
        // last layer would win.
        if (!layers.contains(id)) {
            layers.insert(id, &layer);
        }
    });
    return layers;
}

// The trigger must have an interaction, which Map checks beforehand. The defaults replace null
// strings only: an empty but non-null text passes through as it is. When no layer matches the
// trigger's node, the item keeps its default bounds.
FlowItem MapTrigger(const xd::Trigger &trigger, const QHash<QString, const GenericLayer *> &layers) {
    const xd::Interaction &first = trigger.Interactions.front();
    const xd::Transition &transition = first.Transition;
    FlowItem item;
    item.LayerId = trigger.TriggerNodeId.isNull() ? QStringLiteral("<unknown>") : trigger.TriggerNodeId;
    item.ArtboardId = first.Destination.isNull() || first.Destination == u"previous-artboard"
                          ? QStringLiteral("back")
                          : first.Destination;
    item.Type = transition.Type.isNull() ? QStringLiteral("none") : transition.Type;
    item.Duration = transition.Duration;
    item.Easing = transition.Easing.isNull() ? QStringLiteral("linear") : transition.Easing;
    if (!trigger.TriggerNodeId.isNull()) {
        if (const GenericLayer *layer = layers.value(trigger.TriggerNodeId.toLower())) {
            item.Bounds = layer->Bounds;
        }
    }
    return item;
}

} // namespace

std::vector<FlowItem> FlowLoader::Map(const Document &document, const xd::Interactions &interactions) const {
    std::vector<FlowItem> items;
    const GenericLayer *artboard = document.Layers.empty() ? nullptr : document.Layers.front().get();
    if (!artboard) {
        return items;
    }
    QHash<QString, const GenericLayer *> layers;
    for (const auto &trigger : interactions.Triggers) {
        if (trigger.ContainingArtboardId != artboard->Id || trigger.Interactions.empty()) {
            continue;
        }
        // Built at the first trigger that qualifies, so an artboard without links costs no walk.
        // The index holds at least the artboard itself, so it is never empty once built.
        if (layers.isEmpty()) {
            layers = LayersByLowerId(*artboard);
        }
        items.push_back(MapTrigger(trigger, layers));
    }
    return items;
}

} // namespace brivan::bundle
